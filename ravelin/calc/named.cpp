#include "calc/named.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "asciiCase.h"

namespace ravelin::calc {
namespace {

long live = 0;

// Only names a statement could define are counted: those that begin like an identifier.
bool countable(const std::string& name) {
  if (name.empty()) return false;
  const char c = name.front();
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string lowerCase(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = asciiLower(c);
  return lower;
}

// The live objects' names, with how many bear each. Never destroyed: objects that a caller keeps
// in static storage may go after any static of ours.
std::mutex censusLock;
std::unordered_map<std::string, long>& census() {
  static auto* names = new std::unordered_map<std::string, long>();
  return *names;
}
std::atomic<unsigned long> renamings{0};

}  // namespace

long liveObjects() { return live; }
unsigned long nameChanges() { return renamings; }

bool nameInUse(const std::string& name) {
  if (!countable(name)) return true;
  std::lock_guard lock(censusLock);
  return census().contains(lowerCase(name));
}

namespace detail {
void objectCreated() { ++live; }
void objectDestroyed() { --live; }
void nameChanged() { ++renamings; }

void nameTaken(const std::string& name) {
  if (!countable(name)) return;
  std::lock_guard lock(censusLock);
  ++census()[lowerCase(name)];
}

void nameGiven(const std::string& name) {
  if (!countable(name)) return;
  std::lock_guard lock(censusLock);
  auto found = census().find(lowerCase(name));
  if (found != census().end() && --found->second <= 0) census().erase(found);
}

void destroyInTurn(void* object, void (*destroy)(void*)) {
  thread_local bool destroying = false;
  thread_local std::vector<std::pair<void*, void (*)(void*)>> waiting;
  if (destroying) {
    waiting.emplace_back(object, destroy);
    return;
  }
  destroying = true;
  destroy(object);
  while (!waiting.empty()) {
    auto [next, destroyNext] = waiting.back();
    waiting.pop_back();
    destroyNext(next);
  }
  destroying = false;
}
}  // namespace detail

}  // namespace ravelin::calc
