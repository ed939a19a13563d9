/*
 * Holds the commands as constant tables: one row per command with its id and texts, and lists of
 * ids that lay out the menus and the toolbar. The lists carry ids alone, so a caller takes an id
 * from menuTable() or toolbarButtons() and gets its row through findCommand(). A 0 in a list
 * separates groups and has no row. All of it is static constant data handed out as spans and
 * pointers, so nothing is allocated and the results stay valid for the whole run.
 */
#include "quor/app/commandTable.h"

#include <array>

namespace quor {
namespace {

// Each row gives the id, the menu text, the shortcut keys and the help text. In the menu text, &
// marks the mnemonic letter and a tab sets off the shortcut shown to the user; the third field
// repeats that shortcut as data, so a changed key has to be changed in both. A semicolon separates
// alternative keys: "M; Ins" names two, though the menu shows only M. In the help text, a line
// break divides the long description from a short one. Rows may stand in any order, but ids must
// be unique, because findCommand() stops at the first match.
constexpr std::array Commands = {
    CommandSpec{32806, "New Device...", "", "Work with a new type of device"},
    CommandSpec{57600, "&New Design\tCtrl+N", "Ctrl+N", "Create a new document\nNew"},
    CommandSpec{57601, "&Open...\tCtrl+O", "Ctrl+O", "Open an existing document\nOpen"},
    CommandSpec{57603, "&Save\tCtrl+S", "Ctrl+S", "Save the active document\nSave"},
    CommandSpec{57604, "Save &As...", "", "Save the active document with a new name\nSave As"},
    CommandSpec{57607, "&Print...\tCtrl+P", "Ctrl+P", "Print the active document\nPrint"},
    CommandSpec{57609, "Print Pre&view", "", "Display full pages\nPrint Preview"},
    CommandSpec{57606, "P&rint Setup...", "",
                "Change the printer and printing options\nPrint Setup"},
    CommandSpec{57616, "Recent File", "", "Open this document"},
    CommandSpec{57665, "E&xit", "", "Quit the application; prompts to save documents\nExit"},
    CommandSpec{57643, "Undo   \tCtrl+Z", "Ctrl+Z", "Undo the last action\nUndo"},
    CommandSpec{57644, "Redo   \tCtrl+Alt+Z", "Ctrl+Alt+Z",
                "Redo the previously undone action\nRedo"},
    CommandSpec{32780, "Select IP&module...\tM", "M; Ins",
                "Get new IPmodule (subcircuit) from a library\nGet New IPmodule"},
    CommandSpec{32782, "Enter &Wire mode\tW", "W",
                "Perform point-to-point wiring by clicking on objects (Click and Drag)\nDraw "
                "Wires"},
    CommandSpec{32799, "Enter &Buffer/Switch set mode\tB", "B",
                "Click on IO Cell buffers or switches to activate or deactivate them."},
    CommandSpec{32795, "Enter &Shift IPmodule mode\tS", "S",
                "Shift/Move IPmodule.  NOTE: Moving an IPmodule deletes its wires.\nShift/Move "
                "IPmodule"},
    CommandSpec{32775, "Enter &Delete mode\tD", "D; Del",
                "Delete IPmodules, wires, global wire junction connections, ...\nDelete "
                "Wires/IPmodules"},
    CommandSpec{32822, "Create Signal Generator\tG", "G",
                "Create and place a signal generator probe\nCreate Signal Generator"},
    CommandSpec{32828, "Create Oscilloscope Probe\tP", "P",
                "Create and place an oscilloscope probe\nCreate Oscilloscope Probe"},
    CommandSpec{32836, "Setup Simulation...", "",
                "Set time step, start time, and end time for simulation run."},
    CommandSpec{32826, "Begin Simulation\tF5", "F5", "Start the simulation"},
    CommandSpec{32781, "&Write configuration data to Serial Port.\tCtrl+W", "Ctrl+W",
                "Write configuration data to Serial Port."},
    CommandSpec{32845, "Write configuration data to flash1", "",
                "Write configuration data to the evaluation board's flash region 1"},
    CommandSpec{32844, "Write configuration data to flash2", "",
                "Write configuration data to the evaluation board's flash region 2"},
    CommandSpec{32846, "Write configuration data to flash3", "",
                "Write configuration data to the evaluation board's flash region 3"},
    CommandSpec{32847, "Write configuration data to flash4", "",
                "Write configuration data to the evaluation board's flash region 4"},
    CommandSpec{32803, "Write configuration data to a \".ahf\" File.", "",
                "This type of file is used to program parallel EPROMs.  The file name will end "
                "with \".AHF\"."},
    CommandSpec{32800, "Write configuration data to a \"reversed .ahf\" file.", "",
                "This type of file is used to program serial EPROMs.  The file name will end "
                "with \"-R.AHF\"."},
    CommandSpec{32841, "Write configuration data to a \"Motorola S1-Format\" file.", "",
                "This type of file is used to program parallel EPROMs.  The file name will end "
                "with \".MS1\".  "},
    CommandSpec{32842, "Write configuration data to a \"reversed Motorola S1-Format\" file.", "",
                "This type of file is used to program serial EPROMS. The file name will end with "
                "\"-R.MS1\".  "},
    CommandSpec{32801, "Write configuration data to a \"Motorola S2-Format\" file.", "",
                "This type of file is used to program parallel EPROMs.  The file name will end "
                "with \".MS2\".  "},
    CommandSpec{32802, "Write configuration data to a \"reversed Motorola S2-Format\" file.", "",
                "This type of file is used to program serial EPROMS. The file name will end with "
                "\"-R.MS2\".  "},
    CommandSpec{32851, "Write configuration data to a \".bin\" (binary) file.", "",
                "Write configuration data out into a binary file."},
    CommandSpec{32852, "Write configuration data to a \"reversed .bin\" (binary) file.", "",
                "Write configuration out into a binary file."},
    CommandSpec{32771, "&Chip settings...", "",
                "Set clock frequencies, IBIAS, Voltage Reference, ..."},
    CommandSpec{32796, "&Serial Port...", "", "Choose serial port for chip download operations."},
    CommandSpec{32797, "&Preferences...", "", "User preferences such as sound on or off"},
    CommandSpec{59392, "&Toolbar", "", "Show or hide the toolbar\nToggle ToolBar"},
    CommandSpec{59393, "&Status Bar", "", "Show or hide the status bar\nToggle StatusBar"},
    CommandSpec{32773, "Zoom &In\tI", "I", "Zoom in on selected point"},
    CommandSpec{32774, "Zoom &Out\tO", "O", "Zoom out from selected point"},
    CommandSpec{32776, "Zoom &Fit\tF", "F", "Zoom to fit entire drawing into window"},
    CommandSpec{32848, "", "Ctrl+F12",
                "Displays Capacitor Values When Setting IPmodule Parameters"},
    CommandSpec{32787, "&Refresh\tR", "R", "Redisplay the screen image"},
    CommandSpec{32808, "Tool Item 0", "", "Tool"},
    CommandSpec{32809, "Tool Item 1", "", "Tool"},
    CommandSpec{32810, "Tool Item 2", "", "Tool"},
    CommandSpec{32811, "Tool Item 3", "", "Tool"},
    CommandSpec{32812, "Tool Item 4", "", "Tool"},
    CommandSpec{32813, "Tool Item 5", "", "Tool"},
    CommandSpec{32814, "Tool Item 6", "", "Tool"},
    CommandSpec{32815, "Tool Item 7", "", "Tool"},
    CommandSpec{32816, "Tool Item 8", "", "Tool"},
    CommandSpec{32817, "Tool Item 9", "", "Tool"},
    CommandSpec{57667, "&Help Topics...", "", "List Help topics\nHelp Topics"},
    CommandSpec{57664, "&About Halvex...", "",
                "Display program information, version number and copyright\nAbout"},
    // Without a menu item.
    CommandSpec{32818, "", "",
                "Write configuration data to Serial Port\nDownload Configuration Data"},
    CommandSpec{32819, "", "", ""},
    CommandSpec{57608, "", "", "Print the active document using current options\nQuick Print"},
    CommandSpec{57669, "", "Shift+F1",
                "Display help for clicked on buttons, menus and windows\nHelp"},
    CommandSpec{57670, "", "F1", "List Help topics\nHelp Topics"},
};

// Items appear in the order written, not by number, and each 0 splits off a group. Every other
// number here and in the lists below needs a row in Commands, or findCommand() returns null for
// it.
constexpr int FileItems[] = {32806, 0,     57600, 57601, 57603, 57604, 0,
                             57607, 57609, 57606, 0,     57616, 0,     57665};
constexpr int EditItems[] = {57643, 57644, 0, 32780, 0, 32782, 32799, 32795, 32775};
constexpr int SimulateItems[] = {32822, 32828, 0, 32836, 0, 32826};
// The flash items read 1, 2, 3, 4 on screen because 32845, whose text says flash1, stands before
// 32844. Sorting the numbers would swap the first two.
constexpr int ConfigureItems[] = {32781, 0,     32845, 32844, 32846, 32847, 0, 32803, 32800,
                                  0,     32841, 32842, 0,     32801, 32802, 0, 32851, 32852};
constexpr int SettingsItems[] = {32771, 32796, 32797};
// 32848 has an empty menu text in its row and is reached by Ctrl+F12, so code that builds this
// menu meets an item without a label.
constexpr int ViewItems[] = {59392, 59393, 0, 32773, 32774, 32776, 32848, 32787};
// These ids must stay consecutive and in this order: the view's onCommand() gets the tool index by
// subtracting the first tool id, so 32810 becomes index 2.
constexpr int ToolsItems[] = {32808, 32809, 32810, 32811, 32812, 32813, 32814, 32815, 32816, 32817};
constexpr int HelpItems[] = {57667, 0, 57664};

// The order here is the order of the menu bar. The item lists must be declared above, since each
// entry is built from one of them at compile time.
constexpr std::array Menus = {
    MenuSpec{"&File", FileItems},         MenuSpec{"Edit", EditItems},
    MenuSpec{"Simulate", SimulateItems},  MenuSpec{"&Configure", ConfigureItems},
    MenuSpec{"&Settings", SettingsItems}, MenuSpec{"&View", ViewItems},
    MenuSpec{"&Tools", ToolsItems},       MenuSpec{"&Help", HelpItems},
};

// 32818 is a separate id for the serial port download, without a menu text; the menu uses 32781
// for the same job. 57669 likewise appears here but in no menu.
constexpr int Toolbar[] = {57600, 57601, 57603, 57607, 0, 32780, 32795, 32775, 0,
                           32782, 0,     32822, 32828, 0, 32818, 0,     57664, 57669};

}  // namespace

// The span points into the static table, so callers may keep it but cannot change rows through it.
std::span<const CommandSpec> commandTable() { return Commands; }

// Searches the rows from the top, which is enough for a table this small. The result points into
// the table and is null for an unknown id, including the 0 separators, so a caller walking a menu
// list has to handle 0 before using the row.
const CommandSpec* findCommand(int id) {
  for (const CommandSpec& c : Commands)
    if (c.id == id) return &c;
  return nullptr;
}

std::span<const MenuSpec> menuTable() { return Menus; }

// Uses the same convention as the menu lists: ids in display order, with 0 between groups.
std::span<const int> toolbarButtons() { return Toolbar; }

}  // namespace quor
