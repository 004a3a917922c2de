#pragma once
// A made-up machine for tests: the environment, files and folders it is
// given, no registry values, and paths that map to themselves. Header-only;
// include as "support/FakePlatform.h".
//
//   mv::test::FakePlatform machine;  // files and folders as listed, spelled exactly
//   machine.files = {"C:\\WINDOWS\\notepad.exe"};
//   machine.env["PATH"] = "C:\\WINDOWS";
//
//   mv::test::FakePlatform local(mv::test::FakePlatform::OnDisk);  // host paths on this machine's disk
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/Text.h"
#include "host/Platform.h"

namespace mv::test {

class FakePlatform : public host::Platform {
public:
    // Where files and folders are: in the sets below, or on the disk under
    // their host paths.
    enum Files { Listed, OnDisk };
    explicit FakePlatform(Files where = Listed) : where_(where) {}

    std::map<std::string, std::string> env;  // names matched without regard to letter case
    std::set<std::string> files;             // spelled exactly as asked
    std::set<std::string> folders;           // spelled without a trailing "\"
    mutable std::vector<std::string> asked;  // every path tested, in order

    std::optional<std::string> environment(const std::string& name) const override {
        for (const auto& [n, v] : env)
            if (equalsIgnoreCase(n, name)) return v;
        return std::nullopt;
    }
    bool fileExists(const std::string& p) const override {
        asked.push_back(p);
        std::error_code ec;
        if (where_ == OnDisk) return std::filesystem::is_regular_file(p, ec);
        return files.count(p) > 0;
    }
    bool folderExists(const std::string& p) const override {
        asked.push_back(p);
        std::error_code ec;
        if (where_ == OnDisk) return std::filesystem::is_directory(p, ec);
        std::string f = p;
        if (f.size() > 3 && f.back() == '\\') f.pop_back();
        return folders.count(f) > 0;
    }
    std::optional<std::string> registryValue(host::RegistryHive, const std::string&,
                                             const std::string&) const override {
        return std::nullopt;
    }
    std::string programFolder() const override { return "/"; }
    std::string programFileName() const override { return "menuvane"; }
    std::string toHostPath(const std::string& p) const override { return p; }
    std::string toWindowsPath(const std::string& p) const override { return p; }

private:
    Files where_;
};

}  // namespace mv::test
