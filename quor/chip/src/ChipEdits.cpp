/*
 * Carries out edits on the placed design: deleting modules and wires, changing module parameters
 * and chip settings, and repainting. A deletion erases the object from the screen, takes it off
 * the design's list, records it in the history and redraws what the erasing damaged. Deleting a
 * module first deletes its wires, through the same path as a single wire. Chip settings from the
 * dialog are range-checked on a copy before they replace the record. History and simulation may be
 * null and the canvas absent; the steps that need them then drop out.
 */
#include "quor/chip/ChipEdits.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/paths.h"
#include "quor/chip/ChipDesign.h"
#include "quor/chip/ChipEnv.h"
#include "quor/chip/ChipHistory.h"
#include "quor/chip/ChipLayout.h"
#include "quor/chip/ChipNets.h"
#include "quor/chip/ChipParts.h"
#include "quor/chip/ChipPicking.h"
#include "quor/chip/ChipSimulation.h"
#include "quor/chip/EditDispatcher.h"
#include "quor/chip/chipSettings.h"
#include "quor/chip/ports/ChipUi.h"
#include "quor/model/canvas/CCanvas.h"
#include "quor/model/circuit/Circuit.h"
#include "quor/model/placed/Wire.h"
#include "quor/sim/oProbe.h"

namespace quor {

ChipEdits::ChipEdits(ChipParts& parts) : parts_(parts) {}

// --- history ---

void ChipEdits::record(HistoryEntry entry) {
  if (parts_.history != nullptr) parts_.history->recordHistory(entry);
}

void ChipEdits::openGroup() {
  if (parts_.history != nullptr) parts_.history->openGroup();
}

void ChipEdits::dropGroup() {
  if (parts_.history != nullptr) parts_.history->dropGroup();
}

void ChipEdits::closeGroup() {
  if (parts_.history != nullptr) parts_.history->closeGroup();
}

// --- modules ---

void ChipEdits::deleteCircuit(Circuit& circuit) {
  ChipDesign& design = parts_.design;
  auto& circuits = design.circuits();
  if (std::find(circuits.begin(), circuits.end(), &circuit) == circuits.end()) return;
  // The group takes in the entries of the wires and of the module itself.
  openGroup();
  const int wiresDeleted = deleteCircuitWires(circuit);
  if (CCanvas* canvas = parts_.env.canvas()) {
    design.layoutAndDrawCircuit(circuit, 1);
    const DevicePoint p = canvas->worldToDevice(circuit.getX(), circuit.getY());
    parts_.layout.markZones(p.x, p.y, circuit, false);
  }
  // With no wire deleted the module's entry stands alone and needs no group.
  if (wiresDeleted == 0) dropGroup();
  circuit.clearFlagA();
  circuit.deselect();
  if (removeCircuit(circuit) != 0) parts_.env.ui().setModified(true);
  // The module in hand may be a placed one; its pointer must not outlive the deletion.
  if (design.temporaryCircuit() == &circuit) design.setTemporaryCircuit(nullptr);
  closeGroup();
  // The black erase went through whatever the module covered: it is drawn again as a paint
  // draws it, the modules over the Global Wires.
  drawPlacedObjects();
}

int ChipEdits::removeCircuit(const Circuit& circuit) {
  auto& circuits = parts_.design.circuits();
  // Matched by serial number, so the circuit passed in need not be the placed object; from here on
  // only placed is used.
  auto it = std::find_if(circuits.begin(), circuits.end(),
                         [&](const Circuit* c) { return c->getSerial() == circuit.getSerial(); });
  if (it == circuits.end()) return 0;
  Circuit* placed = *it;
  CCanvas* canvas = parts_.env.canvas();
  bool anyProbe = false;
  if (ChipSimulation* simulation = parts_.simulation) {
    // The loop walks a copy of the probe list, so removing probes inside it does not disturb the
    // iteration.
    for (oProbe* probe : std::vector<oProbe*>(simulation->probes())) {
      if (probe->getContact().circuit != placed) continue;
      simulation->removeProbe(*probe);
      // Its glyph goes; the module's own erasing may already have blackened part of it.
      if (canvas != nullptr) probe->drawOffset(0.0f, 0.0f, rop3::MaskOut);
      // Released last, since the lines above still use the probe.
      simulation->releaseChannelProbe(*probe);
      anyProbe = true;
    }
  }
  circuits.erase(std::remove(circuits.begin(), circuits.end(), placed), circuits.end());
  if (anyProbe) drawPlacedObjects();
  HistoryEntry entry;
  entry.kind = HistoryEntry::IPmodule;
  // The entry keeps pointing at the module, so it is not freed here.
  entry.circuit = placed;
  entry.removed = 1;
  record(entry);
  return 1;
}

int ChipEdits::deleteCircuitWires(Circuit& circuit) {
  auto& wires = parts_.design.wires();
  int result = 0;
  // By identity: the point of a wire's end may lie on another wire too.
  for (;;) {
    // Each round deletes one wire and searches anew, because deleteWire erases from this list and
    // makes the iterator invalid. The result tells whether a wire went, not how many.
    auto it = std::find_if(wires.begin(), wires.end(), [&](const Wire* w) {
      return w->getEndA().circuit == &circuit || w->getEndB().circuit == &circuit;
    });
    if (it == wires.end()) break;
    result = deleteWire(**it);
  }
  return result;
}

void ChipEdits::setCircuitParametersAt(int x, int y) {
  ChipEnv& env = parts_.env;
  for (Circuit* c : parts_.design.circuits()) {
    // Only the first module hit is handled; the loop returns after it, whatever the answer.
    if (c->hitTestSymbol(x, y) == 0) continue;
    const ChipSettingsRecord& settings = env.settings();
    const platform::CurrentDirectoryGuard guard(settings.startDirectory);
    const SetParametersResult answer =
        env.ui().runSetParametersDialog(settings.startDirectory, *c, env.showCapValues() != 0);
    if (answer.ok) {
      const int n = std::min(c->getParamCount(), 8);
      // The answer's texts are committed here, before the calculation that needs them; parameters
      // past the eighth keep their values.
      for (int k = 0; k < n; ++k) c->setParamValue(k, answer.texts[k]);
      // The clock indexes dividers, so it is held to 0 to 3. A master clock of 4000 with divider 4
      // gives 1000.
      const int clock = std::clamp(answer.clock, 0, 3);
      c->setClockFrequency(clock, static_cast<float>(settings.masterClock /
                                                     static_cast<float>(settings.dividers[clock])));
      env.calculate(*c);
      env.ui().setModified(true);
      parts_.design.layoutAndDrawCircuit(*c, 3);
    }
    return;
  }
}

void ChipEdits::chipSettingsDialog() {
  ChipEnv& env = parts_.env;
  const ChipVariant& variant = env.variant();
  ChipSettingsRecord& settings = env.settings();
  const ElectricalParamsResult r = env.ui().runElectricalParamsDialog(env.copyChipState(0));
  if (r.ok) {
    // A value out of its range keeps the one the chip has.
    auto pick = [](int value, bool valid, int old) { return valid ? value : old; };
    // Edits gather in a copy, so the old record stays available as fallback and for the comparison
    // below.
    ChipSettingsRecord next = settings;
    for (int k = 0; k < 4; ++k) {
      next.dividers[k] = pick(r.dividers[k], isValidDivider(r.dividers[k]), next.dividers[k]);
    }
    if (variant.outclk) next.outclk = pick(r.outclk, isValidOutclk(r.outclk), next.outclk);
    next.referenceCode =
        pick(r.referenceCode, isValidReferenceCode(r.referenceCode), next.referenceCode);
    next.vrefEnable = pick(r.vrefEnable, isValidEnable(r.vrefEnable), next.vrefEnable);
    next.vmrEnable = pick(r.vmrEnable, isValidEnable(r.vmrEnable), next.vmrEnable);
    // A master clock that is not a positive number changes nothing.
    float master = 0.0f;
    // Above 0 here means that some of the text was read as a number.
    if (platform::parseFloat(r.masterClockText, master) > 0 && isValidMasterClock(master)) {
      next.masterClock = master;
    }
    const bool changed =
        next.outclk != settings.outclk || next.referenceCode != settings.referenceCode ||
        next.vrefEnable != settings.vrefEnable || next.vmrEnable != settings.vmrEnable ||
        next.masterClock != settings.masterClock || next.dividers != settings.dividers;
    parts_.layout.showReferenceCodes(next.referenceCode, next.vrefEnable, next.vmrEnable);
    // Clocks are worked out once master clock and dividers are final; they follow from these and
    // so are left out of changed.
    for (int k = 0; k < 4; ++k) next.clocks[k] = next.masterClock / next.dividers[k];
    settings = std::move(next);
    if (changed) env.ui().setModified(true);
  }
  // Saving and handing the clocks to the modules happen after a cancelled dialog too, then with
  // the old values.
  env.saveSettings(1);
  const auto& f = settings.clocks;
  for (Circuit* c : parts_.design.circuits()) {
    const int clock = c->getCellClock(0);
    // A cell clock outside 0 to 3 would index past the four clocks.
    if (clock >= 0 && clock <= 3) c->setClockFrequency(clock, f[clock]);
    c->setClockFrequencies(f[0], f[1], f[2], f[3]);
  }
}

// --- wires ---

int ChipEdits::deleteWireAt(int x, int y) {
  Wire* w = parts_.nets.findWireAt(x, y);
  return w != nullptr ? deleteWire(*w) : 0;
}

int ChipEdits::deleteWire(Wire& wire) {
  auto& wires = parts_.design.wires();
  if (std::find(wires.begin(), wires.end(), &wire) == wires.end()) return 0;
  wire.select();
  if (parts_.env.canvas() != nullptr) wire.draw();
  // removeWire looks for a driver of each end, so the links have to be gone by then.
  parts_.nets.nodeRemoveLink(wire.getEndA());
  parts_.nets.nodeRemoveLink(wire.getEndB());
  parts_.picking.redrawNode(wire.getEndA());
  parts_.picking.redrawNode(wire.getEndB());
  // Without a history this may free the wire, so nothing below may touch it.
  removeWire(wire);
  // The black line also went through whatever it crossed (zone markers, Global Wires, modules):
  // that is drawn again.
  drawPlacedObjects();
  parts_.env.ui().setModified(true);
  if (parts_.env.variant().editCues) parts_.env.playSound("quordata/Delete.wav");
  return 1;
}

void ChipEdits::removeWire(Wire& wire) {
  auto& wires = parts_.design.wires();
  auto it = std::find(wires.begin(), wires.end(), &wire);
  if (it == wires.end()) return;
  wires.erase(it);
  HistoryEntry entry;
  entry.kind = HistoryEntry::WireEdit;
  entry.wire = &wire;
  entry.removed = 1;
  record(entry);
  for (const PickedNode* end : {&wire.getEndA(), &wire.getEndB()}) {
    // An end left without a driver loses its net's mark.
    if (parts_.nets.findNetDriver(*end) == nullptr) parts_.nets.setNetMarked(*end, 0);
  }
  // Without a history nothing names the wire any more.
  if (parts_.history == nullptr) parts_.design.deleteWireIfUnreferenced(&wire);
}

// --- drawing ---

void ChipEdits::paint() {
  parts_.layout.buildIfNeeded();
  parts_.modes.paintWiped();
  drawPlacedObjects();
  // The module in hand over the picture, as the drag that moves it on will erase it.
  ChipDesign& design = parts_.design;
  Circuit* held = design.temporaryCircuit();
  if (held != nullptr && parts_.env.canvas() != nullptr) {
    design.layoutAndDrawCircuit(*held, 0);
    // Tells redrawWireLayers that the image is on the screen.
    held->setFlagB();
  }
}

void ChipEdits::drawPlacedObjects() {
  if (parts_.env.canvas() == nullptr) return;
  ChipLayout& layout = parts_.layout;
  // Drawn from back to front: a later layer covers an earlier one, so wires, probes and label lie
  // over the modules.
  layout.drawZoneMarkers();
  layout.drawIOCells();
  layout.drawGlobalWires();
  // Placed modules are laid out again, so that they follow zoom and resize.
  parts_.design.relayoutCircuits();
  parts_.design.redrawWires();
  drawProbesAndGenerators();
  layout.drawLabel();
}

void ChipEdits::redrawWireLayers() {
  if (parts_.env.canvas() == nullptr) return;
  // A module in hand stays on top: its exclusive-or image is taken off while the layers beneath
  // it are drawn, and put back.
  ChipDesign& design = parts_.design;
  Circuit* held = design.temporaryCircuit();
  // An image not on the screen must be left out: the first exclusive-or would put it on instead of
  // taking it off.
  if (held != nullptr && held->getFlagB() == 0) held = nullptr;
  if (held != nullptr) design.layoutAndDrawCircuit(*held, 0);
  design.redrawWires();
  drawProbesAndGenerators();
  if (held != nullptr) design.layoutAndDrawCircuit(*held, 0);
}

void ChipEdits::drawProbesAndGenerators() {
  if (ChipSimulation* simulation = parts_.simulation) {
    simulation->drawOscilloscopeProbes();
    simulation->drawSignalGenerators();
  }
}

}  // namespace quor
