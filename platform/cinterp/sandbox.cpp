#include "platform/cinterp/sandbox.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/sched.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/cinterp/programRunner.h"

namespace platform::cinterp {
namespace {

constexpr rlim_t AddressSpaceLimit = rlim_t{512} << 20;
// System calls of the x32 interface carry this bit; they are refused as a whole.
constexpr unsigned int X32SyscallBit = 0x40000000;
// The flags of the C library's fork: a new process, never a thread or a namespace.
constexpr unsigned int ForkFlags = CLONE_CHILD_SETTID | CLONE_CHILD_CLEARTID | SIGCHLD;

void closeInheritedDescriptors() {
  if (::close_range(3, ~0U, 0) == 0) return;
  // Kernels before 5.9: one by one, up to the limit (which may be large).
  const long highest = ::sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (highest > 0 ? highest : 1024); ++fd) ::close(fd);
}

bool limit(int resource, rlim_t value) {
  const rlimit r{value, value};
  return ::setrlimit(resource, &r) == 0;
}

sock_filter statement(unsigned short code, unsigned int k) { return BPF_STMT(code, k); }

sock_filter jump(unsigned short code, unsigned int k, unsigned char jt, unsigned char jf) {
  return BPF_JUMP(code, k, jt, jf);
}

void allowWhenArgumentIs(std::vector<sock_filter>& p, unsigned int nr, unsigned int argument,
                         const std::vector<unsigned int>& values) {
  // if (nr == number) { load the argument; if it is one of the values allow, else kill }
  p.push_back(
      jump(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, static_cast<unsigned char>(values.size() * 2 + 2)));
  p.push_back(statement(BPF_LD | BPF_W | BPF_ABS,
                        static_cast<unsigned int>(offsetof(seccomp_data, args)) + 8 * argument));
  for (unsigned int value : values) {
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 1));
    p.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  }
  p.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  // The number is still needed by what follows.
  p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
}

// What a program may do: use the memory it has, read and write the descriptors it holds, take
// the time and end. No file is opened, no process made, nothing signalled.
std::vector<sock_filter> filterProgram(bool supervisor) {
  const unsigned int allowed[] = {
      __NR_read,   __NR_write,  __NR_close,      __NR_lseek,         __NR_mmap,
      __NR_munmap, __NR_mremap, __NR_mprotect,   __NR_madvise,       __NR_brk,
      __NR_dup,    __NR_exit,   __NR_exit_group, __NR_clock_gettime,
  };
  std::vector<sock_filter> p;
  p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
  p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
  p.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  p.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, X32SyscallBit, 0, 1));
  p.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  for (unsigned int nr : allowed) {
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1));
    p.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  }
  if (supervisor) {
    // The worker itself runs no program: it makes the children that do (plain forks), talks to
    // them through pipes, ends them with SIGKILL and waits for them; each child makes its own
    // anonymous copy of the runtime archive and confines itself further before it takes a
    // program.
    for (unsigned int nr : {__NR_wait4, __NR_pipe2, __NR_getpid, __NR_getppid, __NR_set_robust_list,
                            __NR_memfd_create}) {
      p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1));
      p.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    }
    allowWhenArgumentIs(p, __NR_clone, 0, {ForkFlags});
    allowWhenArgumentIs(p, __NR_prctl, 0, {PR_SET_PDEATHSIG, PR_SET_SECCOMP});
    allowWhenArgumentIs(p, __NR_kill, 1, {SIGKILL});
  }
  p.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  return p;
}

bool installFilter(bool supervisor) {
  std::vector<sock_filter> program = filterProgram(supervisor);
  const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

bool enterSandbox() {
  closeInheritedDescriptors();
  openRuntimeArchive();
  const pid_t parent = ::getppid();
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
  // The designer may have gone before the request above took effect; the end of input would end
  // the worker then too.
  if (parent == 1 || ::getppid() != parent) return false;
  if (!limit(RLIMIT_CORE, 0) || !limit(RLIMIT_AS, AddressSpaceLimit)) return false;
  // A child that has gone fails the worker's write to it instead of ending the worker.
  if (::signal(SIGPIPE, SIG_IGN) == SIG_ERR) return false;
  // The C library's first allocation asks the kernel for random bytes, which the filter forbids.
  std::free(std::malloc(1));
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  return installFilter(true);
}

bool confineRunner(pid_t supervisor) {
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return false;
  if (::getppid() != supervisor) return false;
  return installFilter(false);
}

}  // namespace platform::cinterp
