#include <gtest/gtest.h>

#include <string>

#include "ui/ids.h"
#include "ui/messages.h"
#include "ui/name_end.h"

// The command line says each box in one line: the box's words, then the
// subject.
TEST(Messages, OneLineForEachBox) {
    struct {
        error_id code;
        const char* subject;
        const char* reason;
        std::string said;
    } cases[] = {
        {ERR_NO_MEMORY, "", "", "Not enough memory to continue."},
        {ERR_PRINTER_WRITE, "/dev/full", "No space left on device",
         "Unable to access the printer at /dev/full: No space left on device"},
        {ERR_PORT_OPEN, "/dev/usb/lp0", "", "Unable to access the printer at /dev/usb/lp0"},
        // A PC name says its device.
        {ERR_PORT_OPEN, "LPT1", "", "Unable to access the printer at LPT1: (/dev/lp0)"},
        {ERR_PRINTER_WRITE, "com2:", "Input/output error",
         "Unable to access the printer at com2: (/dev/ttyS1): Input/output error"},
        {ERR_PRINTER_WRITE, "PRN", "", "Unable to access the printer at PRN (/dev/lp0)"},
        {ERR_WRONG_MODE, "", "", "The printer is in the wrong emulation mode for this command."},
        {ERR_CARDS_FILE, "", "", "The file \"cards.dat\" is missing or corrupt."},
        {ERR_OPEN_FILE, "gone.txt", "", "Unable to open the file: gone.txt"},
        {ERR_ID_USED, "", "", "The ID specified has already been used."},
        {ERR_SCAN_MEMORY, "", "", "Not enough memory for the font list."},
        {ERR_CHOOSE_DOWNLOAD, "", "", "Use the Spacebar to select the fonts to be downloaded, then press Enter."},
        {ERR_CHOOSE_DELETE, "", "", "Use the Spacebar to select the fonts to be deleted, then press Enter."},
        {ERR_STATE_UNSAVED, "", "",
         "The settings of this run cannot be kept: neither the program's folder nor the state folder in your "
         "home folder takes the file \"prev.dat\"."},
        {ERR_PASSWORD_REFUSED, "", "",
         "The command file's PASSWORD line was ignored: the password is 1 to 5 printable characters without "
         "blanks, \"%\" or \"\\\", with parentheses only around the whole value, as in (abc)."},
        // A reason of two lines is said as one.
        {ERR_ACTION_CUT, "socket://lp", "It cut: Form Feed\nThe printer reset the connection after 1 byte sent",
         "Unable to access the printer at socket://lp: It cut: Form Feed: The printer reset the connection after 1 "
         "byte sent"},
        {static_cast<error_id>(109), "", "", "error 109"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_text(c.code, c.subject, c.reason), c.said) << c.code;
}

TEST(Messages, EndOfALongName) {
    struct {
        const char* name;
        int room;
        const char* shown;
    } cases[] = {
        {"LPT1", 15, "LPT1"},
        {"/tmp/abcdefghijk", 16, "/tmp/abcdefghijk"},
        {"/tmp/abcdefghijkl", 16, ".../abcdefghijkl"},
        {"/home/someone/printer.prn", 15, ".../printer.prn"},
        {"abcdef", 3, "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(name_end(c.name, c.room), c.shown) << c.name << " " << c.room;
}
