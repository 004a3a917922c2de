// The executable-icon reader and the icon keys of target files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "support/PeBuilder.h"
#include "support/Privileges.h"
#include "support/TempDir.h"
#include "tc/ExeIcon.h"
#include "tc/FileIconKey.h"

using namespace mv::tc;
using mv::test::buildDosProgram;
using mv::test::buildPe;
using mv::test::ByteVector;
using mv::test::dibIconImage;

namespace {

// Puts four bytes together with the lowest first, as PE and ICO files store them. The caller must
// make sure that at + 3 is inside the vector. The top byte is cast before the shift because a
// promoted int could overflow into its sign bit.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The common sample: one icon group with a 16 and a 32 pixel image, in a PE32 program or, on
// request, in the 64-bit PE32+ form. The tests below damage copies of it by fixed offsets, so they
// depend on the layout that buildPe gives it.
ByteVector twoIconProgram(bool pe32plus = false) {
    return buildPe({{16, dibIconImage(16, 0xFF0000FFu)}, {32, dibIconImage(32, 0xFF00FF00u)}}, pe32plus);
}

}  // namespace

TEST(ExeIcon, ClassifiesProgramsByTheirHeaders) {
    EXPECT_EQ(ClassifyExecutable(twoIconProgram()), ExecutableKind::Windows);
    EXPECT_EQ(ClassifyExecutable(buildDosProgram()), ExecutableKind::Dos);
    const ByteVector text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(ClassifyExecutable(text), ExecutableKind::NotExecutable);
    EXPECT_EQ(ClassifyExecutable({}), ExecutableKind::NotExecutable);
    // A 16-bit Windows program ("NE") counts as Windows; a header offset past the end as MS-DOS.
    ByteVector ne = buildDosProgram();
    // Offset 0x3C of the MS-DOS header holds the position of the newer header. It is pointed at
    // 0x40, where the two signature letters are then written.
    mv::test::put32(ne, 0x3C, 0x40);
    ne[0x40] = 'N';
    ne[0x41] = 'E';
    EXPECT_EQ(ClassifyExecutable(ne), ExecutableKind::Windows);
    ByteVector far = buildDosProgram();
    // The offset lies far behind the end of the buffer, so the reader has to check it before
    // looking for a signature there.
    mv::test::put32(far, 0x3C, 0x7FFFFFF0u);
    EXPECT_EQ(ClassifyExecutable(far), ExecutableKind::Dos);
}

TEST(ExeIcon, AssemblesTheIconGroupIntoAnIcoFile) {
    // The optional header of PE32+ is longer, so the entry that leads to the resources lies at
    // another offset than in PE32. Both forms must give the same icon file.
    for (bool pe32plus : {false, true}) {
        const auto ico = ExtractExeIcon(twoIconProgram(pe32plus));
        ASSERT_TRUE(ico) << pe32plus;
        const auto& b = *ico;
        // An ICO file starts with 6 header bytes and 16 bytes for each image. Stopping here keeps
        // the reads of these first 38 bytes inside the vector.
        ASSERT_GE(b.size(), 6u + 2 * 16);
        // The header has three 16-bit fields: a reserved 0, the type 1 for icons, and the number
        // of images.
        EXPECT_EQ(b[0] | (b[1] << 8), 0);
        EXPECT_EQ(b[2] | (b[3] << 8), 1);
        EXPECT_EQ(b[4] | (b[5] << 8), 2);
        const std::size_t first = dibIconImage(16, 0).size();
        const std::size_t second = dibIconImage(32, 0).size();
        EXPECT_EQ(b[6], 16);
        // Within an entry, offset 8 holds the size of the image and offset 12 its position in the
        // file. The first image starts right after the directory, at 6 + 32 = 38.
        EXPECT_EQ(read32(b, 6 + 8), first);
        EXPECT_EQ(read32(b, 6 + 12), 6u + 32u);
        // The second entry starts at 22, which is the header of 6 plus one entry of 16. Its image
        // follows the first without a gap.
        EXPECT_EQ(b[22], 32);
        EXPECT_EQ(read32(b, 22 + 8), second);
        EXPECT_EQ(read32(b, 22 + 12), 6u + 32u + first);
        EXPECT_EQ(b.size(), 6u + 32u + first + second);
        // The images are copied as they are: the first pixel of the first is red.
        EXPECT_EQ(read32(b, 6 + 32 + 40), 0xFF0000FFu);
    }
}

TEST(ExeIcon, ProgramsWithoutAnIconGiveNone) {
    // A valid program without icons, an MS-DOS program and empty input all give an empty result
    // and not an icon file with no images.
    EXPECT_FALSE(ExtractExeIcon(buildPe({})));
    EXPECT_FALSE(ExtractExeIcon(buildDosProgram()));
    EXPECT_FALSE(ExtractExeIcon({}));
}

// Every cut of a program and many damaged copies: never a read outside the
// bytes (the sanitizer builds and the fuzz target check this harder), and an
// icon only when its images are complete.
TEST(ExeIcon, DamagedProgramsNeverBreakTheReader) {
    const ByteVector good = twoIconProgram();
    // Tries each length from nothing to one byte short of the whole program.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const ByteVector part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        const auto ico = ExtractExeIcon(part);
        if (ico) {
            // The reader adds at most the header and two entries, 38 bytes, and the rest must come
            // from the part it was given. A larger result would hold image bytes that the cut had
            // removed.
            EXPECT_LE(ico->size(), cut + 6 + 2 * 16) << cut;
        }
    }
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(9);
    for (int round = 0; round < 3000; ++round) {
        ByteVector damaged = good;
        // Between 1 and 8 bytes are changed in a round.
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            // Most damage where the headers and the resource tree lie.
            const std::size_t at = (random() % 2) ? random() % 0x200 : 0x200 + random() % 0x200;
            // The modulo keeps the position valid if the program is shorter than the 0x400 bytes
            // the positions are drawn from.
            damaged[at % damaged.size()] = static_cast<std::uint8_t>(random());
        }
        const auto ico = ExtractExeIcon(damaged);
        if (ico) {
            // Damage may alter counts and sizes, but the icon must not outgrow the program by 64
            // bytes or more, so a false count cannot blow up the output.
            EXPECT_LT(ico->size(), damaged.size() + 64);
        }
    }
}

TEST(ExeIcon, SelfReferencingResourceTreeEnds) {
    ByteVector looped = twoIconProgram();
    // The group type's first entry points back at the root directory.
    const std::size_t resources = 0x200;
    // A resource directory has a header of 16 bytes and 8 bytes for each entry. The root with two
    // entries takes 32 bytes and the directory of the icon type another 32, so the group type
    // starts at 64.
    const std::size_t groupType = 16 + 2 * 8 + 16 + 2 * 8;
    // 16 bytes of header and 4 bytes into the entry give 20, the field that says where the entry
    // leads. Its high bit marks a subdirectory and the other bits are the offset, here 0, the
    // root. A reader that followed this without a limit would not end.
    mv::test::put32(looped, resources + groupType + 20, 0x80000000u);
    EXPECT_FALSE(ExtractExeIcon(looped));
    // Absurd counts of entries and of group images.
    ByteVector counts = twoIconProgram();
    // Offsets 12 and 14 of a directory hold the numbers of named and of numbered entries, so the
    // root now claims far more entries than there is room for.
    mv::test::put16(counts, resources + 14, 0xFFFF);
    mv::test::put16(counts, resources + 12, 0xFFFF);
    // The result is left open. The test passes if the call returns without crashing.
    ExtractExeIcon(counts);
}

TEST(ExeIcon, ReadsFilesAndRefusesUnreadableOnes) {
    mv::test::TempDir dir;
    const std::string path = (dir.path() / "tool.exe").string();
    {
        // The inner block closes the stream before the file is read back, so that no bytes are
        // left in its buffer.
        const ByteVector program = twoIconProgram();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(program.data()),
                  static_cast<std::streamsize>(program.size()));
    }
    EXPECT_TRUE(ReadExeIcon(path));
    EXPECT_EQ(ClassifyExecutableFile(path), ExecutableKind::Windows);
    // The second argument limits how much of the file is used. The resources start at 0x200, so
    // with 0x180 bytes the headers are there but the icon is not.
    EXPECT_FALSE(ReadExeIcon(path, 0x180));  // cut before its resources
    EXPECT_FALSE(ReadExeIcon((dir.path() / "missing.exe").string()));
    // A missing file is not reported as an error but classified like any file that is no program.
    EXPECT_EQ(ClassifyExecutableFile((dir.path() / "missing.exe").string()), ExecutableKind::NotExecutable);
}

// --- keys -------------------------------------------------------------------

TEST(FileIconKey, Extensions) {
    // The part after the last dot comes back in its own letter case. A name without a dot gives
    // the NoExtension marker, which differs from the empty result for a name that ends in a dot.
    EXPECT_EQ(GetExtension("a.txt"), "txt");
    EXPECT_EQ(GetExtension("archive.tar.GZ"), "GZ");
    EXPECT_EQ(GetExtension("README"), NoExtension);
    EXPECT_EQ(GetExtension("dot."), "");
}

TEST(FileIconKey, SharingRules) {
    FileIconKeys keys;
    // Plays the part of the image list that the caller keeps. FileIconKeys learns what is in it
    // through the callback.
    std::set<std::string> images;
    auto has = [&images](const std::string& k) { return images.count(k) > 0; };
    // Acts as a caller must: if makeImage is set, an image is stored under the key before the next
    // lookup. The check inside makes sure that no existing image would be overwritten.
    auto get = [&](const std::string& name, IconFileKind kind) {
        const auto key = keys.GetFileIconKey(name, kind, has);
        if (key.makeImage) {
            EXPECT_FALSE(has(key.key)) << key.key;
            images.insert(key.key);
        }
        return key;
    };
    // Ordinary files: one image per extension, the first one met draws it.
    auto a = get("a.txt", IconFileKind::Ordinary);
    // The key is "k" and the extension in small letters, which is why b.TXT finds the image made
    // for a.txt.
    EXPECT_EQ(a.key, "ktxt");
    EXPECT_TRUE(a.makeImage);
    auto b = get("b.TXT", IconFileKind::Ordinary);
    EXPECT_EQ(b.key, "ktxt");
    EXPECT_FALSE(b.makeImage);
    EXPECT_EQ(get("README", IconFileKind::Ordinary).key, std::string("k") + NoExtension);
    // Icon and cursor files: one each, numbered together.
    EXPECT_EQ(get("one.ico", IconFileKind::IconFile).key, "kico0");
    EXPECT_EQ(get("two.ICO", IconFileKind::IconFile).key, "kico1");
    // Icons and cursors share one counter that starts at 0, so the cursor gets 2 after the two
    // icons.
    EXPECT_EQ(get("arrow.cur", IconFileKind::IconFile).key, "kcur2");
    // Windows programs and shortcuts: one per lookup, even for the same file.
    auto n1 = get("notepad.exe", IconFileKind::WindowsProgram);
    auto n2 = get("notepad.exe", IconFileKind::WindowsProgram);
    // The key is made of "k", a counter that starts at 1, the file name and "exelnkfile". The
    // counter is separate from that of the icon files, and shortcuts use it too, so Editor.lnk
    // gets 3.
    EXPECT_EQ(n1.key, "k1notepad.exeexelnkfile");
    EXPECT_EQ(n2.key, "k2notepad.exeexelnkfile");
    EXPECT_TRUE(n2.makeImage);
    EXPECT_EQ(get("Editor.lnk", IconFileKind::Shortcut).key, "k3Editor.lnkexelnkfile");
    // MS-DOS programs share one image, made by the first.
    auto d1 = get("old.exe", IconFileKind::DosProgram);
    auto d2 = get("older.com", IconFileKind::DosProgram);
    EXPECT_EQ(d1.key, DosExeIconKey);
    EXPECT_TRUE(d1.makeImage);
    EXPECT_EQ(d2.key, DosExeIconKey);
    EXPECT_FALSE(d2.makeImage);
    // After the images are dropped (a mode switch), the first one makes it again.
    images.clear();
    // Goes together with emptying the image list, so that the next MS-DOS program is told to make
    // the shared image again.
    keys.imagesCleared();
    EXPECT_TRUE(get("old.exe", IconFileKind::DosProgram).makeImage);
    // The counter runs on after the images are dropped: three programs and shortcuts came before,
    // so this one gets 4. The MS-DOS programs did not use up a number.
    EXPECT_EQ(get("x.exe", IconFileKind::WindowsProgram).key, "k4x.exeexelnkfile");
}

TEST(FileIconKey, ClassifiesFilesByNameAndHeader) {
    mv::test::TempDir dir;
    // The stream is closed when the lambda returns, so the file is complete before it is
    // classified.
    auto write = [&](const std::string& name, const ByteVector& bytes) {
        const std::string path = (dir.path() / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    EXPECT_EQ(ClassifyIconFile(write("win.exe", twoIconProgram())), IconFileKind::WindowsProgram);
    // A program without icons is still a Windows program, and the extension counts in capitals
    // too.
    EXPECT_EQ(ClassifyIconFile(write("WIN2.EXE", buildPe({}))), IconFileKind::WindowsProgram);
    EXPECT_EQ(ClassifyIconFile(write("dos.exe", buildDosProgram())), IconFileKind::DosProgram);
    // These two bytes carry no program header, so the extension ".com" decides.
    EXPECT_EQ(ClassifyIconFile(write("tiny.com", {0xCD, 0x20})), IconFileKind::DosProgram);
    // The shell calls every ".exe" a program; one without a header carries no Windows version.
    EXPECT_EQ(ClassifyIconFile(write("fake.exe", {'#', '!'})), IconFileKind::DosProgram);
    EXPECT_EQ(ClassifyIconFile(write("link.lnk", {0x4C, 0, 0, 0})), IconFileKind::Shortcut);
    EXPECT_EQ(ClassifyIconFile(write("pic.ico", {0, 0, 1, 0})), IconFileKind::IconFile);
    EXPECT_EQ(ClassifyIconFile(write("notes.txt", {'a'})), IconFileKind::Ordinary);
    EXPECT_EQ(ClassifyIconFile(write("tool.bat", {'@'})), IconFileKind::Ordinary);
}

TEST(FileIconKey, ANonProgramExeLeavesLaterProgramsTheirOwnImages) {
    struct Case {
        const char* what;
        const char* name;
        ByteVector bytes;
        bool readable;
    };
    // Each case is a file named .exe that cannot be recognised as a Windows program. The last one
    // has valid contents, and what hides them is the missing read permission.
    const Case cases[] = {
        {"script renamed", "setup.exe", {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'}, true},
        {"empty", "EMPTY.EXE", {}, true},
        {"half downloaded", "tool.exe", {'P', 'K', 3, 4}, true},
        {"unreadable", "locked.exe", buildPe({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef _WIN32
        if (!c.readable) continue;  // no permission bits make a file unreadable there
#endif
        mv::test::TempDir dir;
        // Root can read a file whatever its permission bits say, so the unreadable case needs a
        // user without that right. The folder is handed over first so that this user can work in
        // it.
        mv::test::giveToUnprivileged(dir.path());
        auto write = [&](const std::string& name, const ByteVector& bytes) {
            const std::string path = (dir.path() / name).string();
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            return path;
        };
        const std::string odd = write(c.name, c.bytes);
        // The permissions are taken away after writing, since the file could not be opened for
        // writing afterwards without special rights.
        if (!c.readable) std::filesystem::permissions(odd, std::filesystem::perms::none);
        const std::string win = write("TOTALCMD.EXE", twoIconProgram());
        const std::string win64 = write("notepad.exe", twoIconProgram(true));
        const std::string dos = write("edit.exe", buildDosProgram());
        // The lookups run with lowered rights and give back one bool. Differences are printed to
        // stderr inside, and the check after the call decides the test.
        const bool ok = mv::test::runUnprivileged([&] {
            FileIconKeys keys;
            std::set<std::string> images;
            auto get = [&](const std::string& path, const std::string& name) {
                const auto key =
                    keys.GetFileIconKey(name, ClassifyIconFile(path),
                                        [&images](const std::string& k) { return images.count(k) > 0; });
                if (key.makeImage) images.insert(key.key);
                return key.key;
            };
            // The elements of a braced list are evaluated from left to right, so the lookups
            // happen in this order. The numbers k1 and k2 depend on that, and show that the odd
            // file before them did not use up a number.
            const std::pair<std::string, std::string> expected[] = {
                {get(odd, c.name), DosExeIconKey},
                {get(win, "TOTALCMD.EXE"), "k1TOTALCMD.EXEexelnkfile"},
                {get(win64, "notepad.exe"), "k2notepad.exeexelnkfile"},
                {get(dos, "edit.exe"), DosExeIconKey},
            };
            bool same = true;
            for (const auto& [got, want] : expected) {
                if (got == want) continue;
                std::fprintf(stderr, "%s: got %s, expected %s\n", c.what, got.c_str(), want.c_str());
                same = false;
            }
            // "kexe" is the key an ordinary file with the extension "exe" would get. Its absence
            // shows that no program was filed under its extension, where later .exe files would
            // share its image.
            return same && images.count("kexe") == 0;
        });
        EXPECT_TRUE(ok);
    }
}
