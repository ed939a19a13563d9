/*
 * Keeps one record of texts, numbers and flags, most of them in fixed rows of slots. Setters limit
 * or ignore what does not fit, and getters answer an index outside the row with a fixed default,
 * so an index cannot reach beyond the arrays. Texts go in and out through storeText() and
 * textAt(); reset() prepares the same object for another round and release() ends its life.
 */
#include "transferDataImpl.h"

#include "platform/messages.h"
#include "platform/numbers.h"

namespace ravelin {

TransferDataImpl::TransferDataImpl() { reset(); }

TransferDataImpl::~TransferDataImpl() = default;

void TransferDataImpl::reset() {
  codes_.fill(0);
  functionFound_ = 0;
  capacitorsValid_ = 0;
  resultCount_ = 0;
  parameterCount_ = 0;
  for (unsigned int i = 0; i < Slots; ++i) {
    rangeText_[i].clear();
    valueText_[i].clear();
    parameter_[i] = 0.0;
    adjusted_[i] = 0;
    resultLine_[i].clear();
  }
}

// The pointer belongs to the stored string: it holds until that text is set again, reset or the
// record is released.
const char* TransferDataImpl::textAt(const Texts& texts, unsigned int index) {
  return index < Slots ? texts[index].c_str() : "";
}

void TransferDataImpl::storeText(Texts& texts, unsigned int index, const char* text) {
  if (index < Slots) texts[index] = text != nullptr ? text : "";
}

double TransferDataImpl::getParameter(unsigned int index) {
  return index < Slots ? parameter_[index] : 0.0;
}

// An index outside the slots reads as adjusted: getAdjusted(20) gives 1, while slots 0 to 19 give
// their own flag.
int TransferDataImpl::getAdjusted(unsigned int index) {
  return index < Slots ? adjusted_[index] : 1;
}

void TransferDataImpl::showCapacitorValues() {
  std::string text =
      platform::formatNumber("Cell(%d,%d)\r\nCA = %d\r\nCB = %d\r\nCC = %d\r\nCD = %d\r\nCI = %d",
                             cellX_, cellY_, getCA(), getCB(), getCC(), getCD(), getCI());
  platform::showMessage(platform::MessageOwner::mainWindow(), "Capacitor values", text);
}

void TransferDataImpl::setFunctionName(const char* name) {
  functionName_ = name != nullptr ? name : "";
}

void TransferDataImpl::setLibraryName(const char* name) {
  libraryName_ = name != nullptr ? name : "";
}

void TransferDataImpl::setCell(int x, int y) {
  setCellX(x);
  setCellY(y);
}

void TransferDataImpl::setParameterCount(unsigned int count) {
  parameterCount_ = count < Slots ? count : MaxCount;
}

void TransferDataImpl::setRangeText(unsigned int index, const char* text) {
  storeText(rangeText_, index, text);
}

void TransferDataImpl::setLimitText(unsigned int index, const char* text) {
  storeText(limitText_, index, text);
}

void TransferDataImpl::setParameter(unsigned int index, double value) {
  if (index < Slots) parameter_[index] = value;
}

// Codes above 255 are held at 255, so 300 is stored as 255; which must be 0 to 4, as it is not
// checked.
void TransferDataImpl::setCode(int which, unsigned int code) {
  codes_[static_cast<std::size_t>(which)] = code > MaxCode ? MaxCode : code;
}

void TransferDataImpl::setResultCount(unsigned int count) {
  resultCount_ = count < Slots ? count : MaxCount;
}

void TransferDataImpl::setValueText(unsigned int index, const char* text) {
  storeText(valueText_, index, text);
}

void TransferDataImpl::setResultLine(unsigned int index, const char* text) {
  storeText(resultLine_, index, text);
}

void TransferDataImpl::setAdjusted(unsigned int index) {
  if (index < Slots) adjusted_[index] = 1;
}

void TransferDataImpl::clearAdjusted(unsigned int index) {
  if (index < Slots) adjusted_[index] = 0;
}

// Only an object made with new may be released, and no pointer to it or its texts may be used
// afterwards.
void TransferDataImpl::release() { delete this; }

}  // namespace ravelin
