#pragma once
// Writes the whole inventory under one resources folder: plain pictures, sprite sheets, sounds,
// the fonts note and the contact sheet.

#include <iosfwd>
#include <string>

namespace assetgen {

struct GeneratorReport {
    int pictures = 0;
    int sheets = 0;
    int sounds = 0;
    double seconds = 0;
};

// Returns false after printing every failure to `errors`; progress goes to `progress`.
bool generateAll(const std::string& outputDir, std::ostream& progress, std::ostream& errors,
                 GeneratorReport* report = nullptr);

}  // namespace assetgen
