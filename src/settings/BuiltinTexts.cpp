/*
 * Holds the program's built-in English texts in one constant table, keyed by number, and hands
 * them out in three ways. BuiltinTextTable exposes the whole table, GetBuiltinText finds a single
 * text, and BuiltinMessages copies one run of consecutive numbers into a MessageTable. MessageText
 * then reads such a table by message number, whether its texts came from here or were filled in
 * elsewhere, and does not fall back to the built-in ones. The lookup depends on the order of the
 * entries, which is checked when the program is compiled.
 */
#include "settings/BuiltinTexts.h"

#include <algorithm>

namespace mv::settings {

namespace {

// Sorted by number: GetBuiltinText searches it by halves.
constexpr BuiltinText kTexts[] = {
    // Main window menus.
    {101, "&File"},
    {103, "&Open..."},
    {104, "&Save"},
    {107, "&Recent Files"},
    {108, "No Recent Files"},
    {109, "Clear List"},
    {110, "Exit"},
    {111, "&Export To Totalcmd.inc..."},
    {112, "E&xport..."},
    {113, "&Import..."},
    {121, "&Edit"},
    {122, "Add &Menu"},
    {123, "Add &Submenu"},
    {124, "Add Se&parator"},
    {125, "&Undo"},
    {126, "R&edo"},
    {127, "Mo&ve Up"},
    {128, "Move Dow&n"},
    {129, "Move Out of Su&bmenu"},
    {130, "Move &Into Submenu Above"},
    {131, "Sor&t Menu"},
    {132, "&Delete"},
    {133, "&Rename"},
    {134, "Move"},
    {135, "Add &Command"},
    {136, "&Add Me"},
    {137, "Pr&operties"},
    {141, "&View"},
    {142, "&Toolbar"},
    {147, "&Expand Tree"},
    {148, "Colla&pse Tree"},
    {149, "F&ilter"},
    {150, "&Options..."},
    {151, "&Refresh"},
    {161, "&Help"},
    {162, "Help &Topics"},
    {163, "&About..."},
    // Property panel labels.
    {301, "Command :"},
    {302, "Parameters :"},
    {303, "Start Path :"},
    {304, "Target Path :"},
    {305, "Shortcut Key :"},
    // Undo steps and the properties window of the panel.
    {306, "Change Command"},
    {307, "Change Parameters"},
    {308, "Change Start Path"},
    {309, "Change Shortcut Key"},
    {310, "Change Window State"},
    {311, "Location :"},
    {312, "Windows path :"},
    {313, "Type :"},
    {314, "Size :"},
    {315, "Modified :"},
    {316, "&Open Containing Folder"},
    {317, "Folder"},
    {318, "File"},
    {319, "bytes"},
    // Export dialog.
    {321, "The following commands will be added at the end of Totalcmd.inc file."},
    {322, "You can use any of these commands into your Main Menu."},
    {323, "Export Command Only.  (Recommended)"},
    {324, "Add The Corresponding Command Code to Description."},
    // Options dialog.
    {1001, "Options"},
    {1002, "Layout"},
    {1003, "Icons"},
    {1004, "Color and Font"},
    {1005, "Operation"},
    {1006, "Language"},
    {1007, "Page Default"},
    {1008, "OK"},
    {1009, "Cancel"},
    {1010, "&Apply"},
    {1021, "Visual Effects :"},
    {1022, "Show Tree &Icons"},
    {1023, "Show Tree &Lines"},
    {1024, "Show &Grid Lines"},
    {1025, "Fixed &Borders"},
    {1026, "&Flat User Interface"},
    {1028, "&Show File Icon"},
    {1031, "Root Caption"},
    {1034, "Separator Line (*10)"},
    {1041, "Icons Style :"},
    {1042, "Use &Default Icons"},
    {1043, "Size"},
    {1044, "&Change..."},
    {1051, "Text :"},
    {1052, "Foreground"},
    {1053, "Background"},
    {1054, "Current Menu :"},
    {1055, "Other Items Forecolor :"},
    {1057, "Separator"},
    {1059, "Broken Link"},
    {1065, "Font :"},
    {1066, "Aplly Font Settings To Command Property Fields."},
    {1089, "Change Language :"},
    {1090, "Use &Default Language"},
    {1091, "&Other"},
    {1092, "Restart the program to apply language settings to the program main window."},
    {1101, "Auto Complete :"},
    {1102, "Automatically Use the Command as Item Title."},
    {1103, "Remove The File Extension Form The Title."},
    {1104, "Automatically Create a New Command or Select the Next One."},
    {1107, "Search for the existence of files or folders on the network places."},
    {1111, "Export"},
    {1112, "Always Export To Totalcmd.inc file When Saving The Menu."},
    {1113, "Always Remind me to export the changes."},
    // Parameter-list editor.
    {1280, "Edit Parameters List"},
    {1281, "&Add"},
    {1282, "&Up"},
    {1283, "Dow&n"},
    {1284, "De&fault"},
    // About box.
    {1501, "About"},
    {1502, "Start Menu and Directory Menu editor for Total Commander"},
    {1503, "Version"},
    {1504, "Written by"},
    {1505, "This program is freeware."},
    {1506, "Total Commander is a product of Christian Ghisler."},
    {1507, "OK"},
    // Donation dialog.
    {1700, "Donate"},
    {1701, "Support this program"},
    {1702, "If you find this program useful, please consider a donation to support its further development."},
    {1703, "&Donate Now"},
    {1704, "&Close"},
    {1705, "&Don't show this dialog on start up."},
    // Message table (3000..3100); "?" marks numbers that are shown nowhere.
    {3000, "?"},
    {3001, "?"},
    {3002, "?"},
    {3003, "?"},
    {3004, "?"},
    {3005, "?"},
    {3006, "?"},
    {3007, "?"},
    {3008, "There is nothing to save!"},
    {3009, "Are you sure?"},
    {3010, "?"},
    {3011, "Menu is not empty"},
    {3012, "?"},
    {3013, "?"},
    {3014, "?"},
    {3015, "There is an error in file"},
    {3016, "Line:"},
    {3017, "?"},
    {3018, "?"},
    {3019, "?"},
    {3020, "Save changes to"},
    {3021, "Cannot find this file"},
    {3022, "Please verify that the correct path and file name are given."},
    {3023, "?"},
    {3024, "?"},
    {3025, "?"},
    {3026, "Saving Menu ...Please wait."},
    {3027, "Reading Menu ...Please wait."},
    {3028, "?"},
    {3029, "?"},
    {3030, "TC Icon"},
    {3031, "Menu"},
    {3032, "Current Menu"},
    {3033, "?"},
    {3034, "?"},
    {3035, "Separator"},
    {3036, "?"},
    {3037, "?"},
    {3038, "?"},
    {3039, "Too big picture, Please select another one."},
    {3040, "Invalid icon, try another one."},
    {3041, "?"},
    {3042, "?"},
    {3043, "?"},
    {3044, "?"},
    {3045, "Cannot find Total Commander folder, Please enter Total Commander installation folder?"},
    {3046, "Cannot find Total Commander settings file [Wincmd.ini]"},
    {3047, "Cannot find your Totalcmd.inc file !"},
    {3048, "Cannot find language file!"},
    {3049, "Remember"},
    {3050, "Export the changes to Totalcmd.inc file?"},
    {3051,
     "You must save the Start Menu before exporting it. This is important in order to not have any "
     "mismach entries in Totalcmd.inc file when you export unsaved menu."},
    {3052, "Save changes now?"},
    {3053, "The Directory Menu cannot contain more than 199 items"},
    {3054, "The Start Menu cannot contain more than 199 items"},
    {3055, "Folder not found."},
    {3056, "File not found."},
    {3057, "is already exist in :"},
    {3058, "Do you want to add it again?"},
    {3059, "This shortcut is already assigned to :"},
    {3060, "Do you want assign it to :"},
    {3061, "This file does not contain Directory Menu entry!"},
    {3062, "This file does not contain Start Menu entry!"},
    {3063, "Icon settings will take effect the next time the program is started."},
    {3064, "Internal Command"},
    {3065, "External Command"},
    {3066, "Folder Link"},
    {3067, "(none)"},
    {3068, "Run Normal"},
    {3069, "Run Minimized"},
    {3070, "Run Maximized"},
    {3071, "Start Menu"},
    {3072, "Directory Menu"},
    // Texts of this program beyond the file manager's message table.
    {3201, "This menu is nested more than 64 submenus deep and cannot be read:"},
    {3202,
     "This menu section sends the menu to other files in a loop, so the menu is neither read nor saved:"},
    {3203, "Cannot make a backup copy of the file before saving it:"},
    {3204, "Save without a backup copy?"},
    {3205, "This file does not exist.\nDo you want to create it?"},
    {3206, "Restore &Backup..."},
    {3207, "There are no backup copies of this file yet."},
    {3208, "Date"},
    {3209, "Size"},
    {3210, "Items"},
    {3211, "The program's settings cannot be saved:"},
    {3212, "No command list: the folder of Total Commander is not known."},
    {3213, "Browse..."},
    {3214, "Example"},
    {3215, "menu in"},
    {3216, "A caption cannot be empty."},
    {3217, "A submenu cannot be called \"-\": the file would read it as the end of a submenu."},
    {3218, "A command's caption cannot start with \"-\": the file would read it as a submenu."},
    {3219, "\"xxxx_xx_xxxx\" cannot be a caption: Total Commander reads it as the end of the menu."},
    {3220, "A menu line holds at most 4095 characters: this text is longer."},
    {3221, "A menu line cannot hold a line break."},
    {3222, "Submenus cannot be nested more than 64 deep: the menu could not be read again."},
    {3223,
     "This menu section holds more than the menu shown. Saving the menu removes the rest (the backup copy "
     "keeps the file as it is now):"},
    {3224, "Lines after a gap in the numbering:"},
    {3225, "Keys the menu does not use:"},
    {3226, "Further sections of the same name:"},
    {3227, "Line breaks inside values, shown and saved as blanks:"},
    {3228,
     "The menu was not saved: written out, it would read back differently. The first item that differs:"},
    {3229, "This file has been removed since it was read:"},
    {3230, "Create a new file that holds only this menu?"},
};

// Compares each entry with the one before it. The test is >= rather than >, so an equal number
// fails as well as a smaller one: 3050 after 3050 is refused just like 3049 after 3050. Gaps are
// fine, as between 137 and 141. Being constexpr, it can run inside the static_assert below and
// costs nothing when the program runs.
constexpr bool isSorted() {
    for (std::size_t i = 1; i < std::size(kTexts); ++i)
        if (kTexts[i - 1].number >= kTexts[i].number) return false;
    return true;
}
// A new text has to go in at the place its number demands, not at the end of its group, or the
// build stops here. Without this check a misplaced entry would compile, and the binary search
// could then miss it or its neighbours without any error. A duplicate would be just as quiet: the
// search would find only the first of the two.
static_assert(isSorted(), "built-in texts must be sorted by number, without duplicates");

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied. Callers get the entries in ascending order of number, including the "?" placeholders,
// which they have to skip themselves if they want only texts that are shown.
std::span<const BuiltinText> BuiltinTextTable() {
    return kTexts;
}

// Gives nullopt for a number the table lacks, so a caller can tell a missing text from one that is
// there. A "?" placeholder counts as present and is returned as it stands. Texts come back
// unaltered, with their "&" marks and line breaks: 101 yields "&File", so a caller that wants the
// bare word has to remove the mark.
std::optional<std::string> GetBuiltinText(int number) {
    auto it = std::lower_bound(std::begin(kTexts), std::end(kTexts), number,
                               [](const BuiltinText& t, int n) { return t.number < n; });
    // lower_bound stops at the first number that is not smaller, which need not be the one asked
    // for: 102 lands on 103 and is turned down by the second test. A number above the last entry
    // gives the end, which must be ruled out first because it cannot be dereferenced.
    if (it == std::end(kTexts) || it->number != number) return std::nullopt;
    return std::string(it->text);
}

// Builds a full table in which slot i holds the text of number FirstMessageNumber + i, the same
// offset MessageText subtracts again. The two functions have to agree on it, or every message
// would be shown under a wrong number.
MessageTable BuiltinMessages() {
    MessageTable table;
    // A number in the range without a built-in entry becomes an empty string, so the numbering may
    // have gaps without shifting the messages after them. Placeholders are entries, so their slots
    // hold "?" and not an empty string.
    for (int i = 0; i < MessageCount; ++i) table[i] = GetBuiltinText(FirstMessageNumber + i).value_or("");
    return table;
}

// Returns a reference into the caller's table, so that table has to outlive the result; passing a
// temporary one leaves the reference dangling once the full expression ends. Numbers outside the
// range of messages get an empty string instead of an error.
const std::string& MessageText(const MessageTable& table, int number) {
    // Static, because the function returns a reference: a local string would be gone by the time
    // the caller reads it.
    static const std::string empty;
    const int index = number - FirstMessageNumber;
    // The index is tested while it is still signed. A number below FirstMessageNumber gives a
    // negative index, which the cast to size_t below would turn into a huge one, far past the end
    // of the table. An index equal to MessageCount is already one too far.
    if (index < 0 || index >= MessageCount) return empty;
    return table[static_cast<std::size_t>(index)];
}

}  // namespace mv::settings
