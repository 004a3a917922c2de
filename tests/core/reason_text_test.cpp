// The reasons the file layers give come in the program's language once it
// has put its texts in, and in English before and after.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/ReasonText.h"
#include "support/TempDir.h"

using namespace mv;

namespace {

// SetReasonTexts changes a setting for the whole program. The destructor puts English back however
// the scope is left, so later tests do not see these texts. Two of these must not overlap, as the
// first to end would clear the other's texts.
struct GermanReasons {
    explicit GermanReasons(std::map<TextId, std::string> texts) {
        // The map moves into the function, which outlives the constructor. An id not listed gives
        // nullopt, and the English text is used.
        SetReasonTexts([texts = std::move(texts)](TextId id) -> std::optional<std::string> {
            const auto found = texts.find(id);
            if (found == texts.end()) return std::nullopt;
            return found->second;
        });
    }
    ~GermanReasons() { SetReasonTexts({}); }
};

}  // namespace

TEST(ReasonText, PlaceholdersTakeTheValuesInOnePass) {
    // Values are not searched for placeholders again: the "%1" inside the file name and the "%2"
    // inside the reason stay as they are.
    EXPECT_EQ(ReasonText(TextId::CannotReadFile, "Cannot read \"%1\": %2", {"C:\\50%1.ini", "%2 gone"}),
              "Cannot read \"C:\\50%1.ini\": %2 gone");
    // A placeholder without a value stays as written.
    EXPECT_EQ(ReasonText(TextId::ReasonTooLarge, "over %1 MB, %3", {"64"}), "over 64 MB, %3");
}

TEST(ReasonText, FileLayersSpeakTheLanguagePutIn) {
    mv::test::TempDir dir;
    const std::string folder = dir.path().string();
    const std::string bigEndian = dir.file("be.ini");
    // The length 4 is needed because of the NUL in the middle.
    std::ofstream(bigEndian, std::ios::binary) << std::string("\xFE\xFF\0[", 4);
    {
        GermanReasons german({{TextId::CannotReadFile, "\"%1\" kann nicht gelesen werden: %2"},
                              {TextId::ReasonFolder, "es ist ein Ordner"},
                              // An empty text is no translation.
                              {TextId::ReasonUtf16BigEndian, ""}});
        // Frame and reason are looked up separately, and the reason then fills %2.
        EXPECT_EQ(IniFile::load(folder).second.error,
                  "\"" + folder + "\" kann nicht gelesen werden: es ist ein Ordner");
        std::string bytes;
        EXPECT_EQ(readWholeFile(folder, bytes).error,
                  "\"" + folder + "\" kann nicht gelesen werden: es ist ein Ordner");
        const std::string be = IniFile::load(bigEndian).second.error;
        EXPECT_EQ(be.rfind("\"" + bigEndian + "\" kann nicht gelesen werden: it is in UTF-16 big-endian", 0),
                  0u)
            << be;
    }
    EXPECT_EQ(IniFile::load(folder).second.error, "Cannot read \"" + folder + "\": it is a folder");
}
