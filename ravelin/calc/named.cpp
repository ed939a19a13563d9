#include "calc/named.h"

namespace ravelin::calc {
namespace {

long live = 0;

}  // namespace

long liveObjects() { return live; }

namespace detail {
void objectCreated() { ++live; }
void objectDestroyed() { --live; }
}  // namespace detail

}  // namespace ravelin::calc
