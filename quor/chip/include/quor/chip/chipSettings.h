#pragma once
// The [Settings] Values line of quor.ini and the ranges every settings field must keep, shared by
// everything that reads settings from a file or a dialog.

#include <cstdint>
#include <string>

#include "quor/chip/ChipSettingsRecord.h"

namespace quor {

bool isValidPort(std::int32_t port);           // 1-8
bool isValidBias(std::int32_t bias);           // 0-15
bool isValidOutclk(std::int32_t outclk);       // 0-4
bool isValidReferenceCode(std::int32_t code);  // 0-255
bool isValidEnable(std::int32_t enable);       // 0 or 1
bool isValidDivider(std::int32_t divider);     // 1-63
bool isValidMasterClock(float kHz);            // finite and above 0
bool isValidBaud(std::int32_t baud);           // above 0

// Puts the default value into every field out of its range, makes the sound flag 0 or 1 and
// recomputes clocks 1-4 as master clock / divider.
void checkSettings(ChipSettingsRecord& record, const ChipSettingsRecord& defaults = {});

// The fields of the first model's Values line and of the other models' line.
constexpr int FirstValuesFields = 17;
constexpr int TwinValuesFields = 15;

// The Values line read onto the factory values, in the layout of the model whose line has
// `ownFields` fields: seventeen (port, bias, OUTCLK, reference, dividers, master, clocks, sound,
// VREF, VMR, baud) or fifteen (the same without OUTCLK and baud). A full line of the other layout
// was written by another model (quor.ini is shared) and is read in its layout; any other count
// takes the leading fields that convert in the model's own order. The result is checked.
// The fields are read onto `defaults`, which also replace what is out of range.
ChipSettingsRecord parseSettingsValues(const std::string& line,
                                       const ChipSettingsRecord& defaults = {},
                                       int ownFields = FirstValuesFields);

// The seventeen fields: port, bias, OUTCLK, reference, dividers, master and clocks with six
// decimals, sound, VREF, VMR, baud; in the C locale.
std::string formatSettingsValues(const ChipSettingsRecord& record);
// The fifteen fields of the other models' line: port, bias, reference, dividers, master and
// clocks with six decimals, sound, VREF, VMR.
std::string formatTwinSettingsValues(const ChipSettingsRecord& record);

}  // namespace quor
