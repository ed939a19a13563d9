#include "calc/named.h"

#include <atomic>
#include <utility>
#include <vector>

namespace ravelin::calc {
namespace {

long live = 0;
std::atomic<unsigned long> renamings{0};

}  // namespace

long liveObjects() { return live; }
unsigned long nameChanges() { return renamings; }

namespace detail {
void objectCreated() { ++live; }
void objectDestroyed() { --live; }
void nameChanged() { ++renamings; }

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
