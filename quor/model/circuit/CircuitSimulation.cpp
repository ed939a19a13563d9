// The simulation operations of Circuit: its flags, histories, latches and source slots.

#include "quor/model/circuit/Circuit.h"

namespace quor {
namespace {

bool isInput(int i) { return i == 0 || i == 1; }
// The bound is the capacity of the slot arrays, not the current port count, so a slot can be
// filled before its port exists.
bool isContact(int c) { return c >= 0 && c < Circuit::MaxPorts; }

}  // namespace

// Latched inputs and source slots keep their values; the histories go to zero and the phase
// restarts at 1.
void Circuit::resetSimHistory() {
  sim_.inputHistoryA = {};
  sim_.inputHistoryB = {};
  sim_.outputHistory = {};
  sim_.simPhase = 1;
}

void Circuit::clearSimState() { sim_.furtherOutputs = {}; }

double Circuit::getVout(int n) const {
  return n >= 0 && n < 4 ? sim_.outputHistory[static_cast<std::size_t>(n)] : 0.0;
}

// The flag is raised while reading a module, when this input's inputArg3 and the first output's
// outputArg3 are both 1.
std::int32_t Circuit::isDirectInput(int i) const {
  return isInput(i) ? sim_.directInput[static_cast<std::size_t>(i)] : 0;
}

// Turns an input number into a port index by counting input ports in order: with directions 1, 0,
// 1, input 1 is contact 2.
int Circuit::inputContact(int i) const {
  int seen = 0;
  for (int p = 0; p < getPortCount(); ++p) {
    if (getPortDirection(p) != 1) continue;
    if (seen++ == i) return p;
  }
  return -1;
}

// Without a source circuit the latch keeps its old value. A missing input gives contact -1, which
// getSourceCircuit answers with null.
void Circuit::latchInput(int i) {
  if (!isInput(i)) return;
  const Circuit* source = getSourceCircuit(inputContact(i));
  if (source != nullptr) sim_.latchedInput[static_cast<std::size_t>(i)] = source->getVout(0);
}

void Circuit::setLatchedInput(int i, double value) {
  if (isInput(i)) sim_.latchedInput[static_cast<std::size_t>(i)] = value;
}

double Circuit::getLatchedInput(int i) const {
  return isInput(i) ? sim_.latchedInput[static_cast<std::size_t>(i)] : 0.0;
}

// Slots go by contact, not input number; storing null disconnects the contact for latchInput.
void Circuit::setSourceCircuit(int contact, Circuit* source) {
  if (isContact(contact)) sim_.sourceCircuit[static_cast<std::size_t>(contact)] = source;
}

Circuit* Circuit::getSourceCircuit(int contact) const {
  return isContact(contact) ? sim_.sourceCircuit[static_cast<std::size_t>(contact)] : nullptr;
}

void Circuit::setSourceIOCell(int contact, IOCell* source) {
  if (isContact(contact)) sim_.sourceIOCell[static_cast<std::size_t>(contact)] = source;
}

IOCell* Circuit::getSourceIOCell(int contact) const {
  return isContact(contact) ? sim_.sourceIOCell[static_cast<std::size_t>(contact)] : nullptr;
}

void Circuit::setSourceGWire(int contact, GWire* source) {
  if (isContact(contact)) sim_.sourceGWire[static_cast<std::size_t>(contact)] = source;
}

GWire* Circuit::getSourceGWire(int contact) const {
  return isContact(contact) ? sim_.sourceGWire[static_cast<std::size_t>(contact)] : nullptr;
}

}  // namespace quor
