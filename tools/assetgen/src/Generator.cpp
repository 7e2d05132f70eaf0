/*
 * Runs the whole asset build: it creates the folders, draws the pictures on several threads, packs
 * sprite sheets, encodes sounds and writes the font note and contact sheet. Each picture is drawn
 * once and its canvas stays in memory, because the sheets and the contact sheet copy from it
 * later. Failures go into one shared log that is printed at the end, and only a failed folder
 * stops the remaining steps.
 */
#include "Generator.h"

#include "ContactSheet.h"
#include "Inventory.h"
#include "Mp3Encoder.h"
#include "SheetPacker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Gathers messages from the worker threads. Only add() takes the lock, so the two readers may be
// called only once the workers have been joined.
class ErrorLog {
public:
    void add(std::string message) {
        std::lock_guard<std::mutex> lock(_mutex);
        _messages.push_back(std::move(message));
    }
    bool empty() const { return _messages.empty(); }
    const std::vector<std::string>& messages() const { return _messages; }

private:
    std::mutex _mutex;
    std::vector<std::string> _messages;
};

// Runs job(i) for i in [0, count) on all cores; every job touches only its own slot.
void parallelFor(size_t count, const std::function<void(size_t)>& job) {
    // hardware_concurrency() may return 0 when the count is unknown, so at least one worker is
    // kept; 16 is the ceiling. With 40 cores and 5 jobs, min(16, 5) starts 5 threads.
    const size_t workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (size_t t = 0; t < std::min(workers, count); ++t)
        threads.emplace_back([&] {
            // The atomic increment hands each index to exactly one thread, and a thread that
            // finishes early simply takes the next. A job must not throw, because an exception
            // leaving a thread ends the process.
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    // The threads hold references to next, count and job, so they must all end before this
    // function returns. Joining also makes their results visible to the caller.
    for (std::thread& t : threads) t.join();
}

bool writeBytes(const fs::path& path, const void* data, size_t size, ErrorLog& errors) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing before the test flushes the last buffered bytes, so a disk that fills up at that
    // point is still reported.
    out.close();
    if (!out) {
        errors.add("cannot write " + path.string());
        return false;
    }
    return true;
}

// A folder that already exists is not an error, so the build can run again over earlier output.
// The first real failure ends the loop.
bool makeFolders(const fs::path& root, ErrorLog& errors) {
    for (const std::string& folder : RESOURCE_FOLDERS) {
        std::error_code ec;
        fs::create_directories(root / folder, ec);
        if (ec) {
            errors.add("cannot create " + (root / folder).string() + ": " + ec.message());
            return false;
        }
    }
    return true;
}

// The flush completes pending drawing before the surface is read or used as a source elsewhere.
Canvas renderPicture(const PictureItem& item) {
    Canvas canvas(item.width, item.height);
    item.draw(canvas, item.argument);
    cairo_surface_flush(canvas.surface());
    return canvas;
}

// The optional slots let the vector have its full size before any canvas exists, so each job fills
// its own slot without locking. The slot is filled before the PNG is written, so a failed write
// still leaves the canvas for the later steps. Draw functions run at the same time here and must
// not share changing state.
std::vector<std::optional<Canvas>> renderAndWritePictures(const fs::path& root, ErrorLog& errors) {
    const auto& items = pictureInventory();
    std::vector<std::optional<Canvas>> canvases(items.size());
    parallelFor(items.size(), [&](size_t i) {
        canvases[i] = renderPicture(items[i]);
        // Sheet frames get no file of their own; writeSheet copies them from memory.
        if (items[i].isFrame()) return;
        std::string error;
        if (!canvases[i]->writePng((root / items[i].folder / items[i].name).string(), &error)) errors.add(error);
    });
    return canvases;
}

// Collects the frames that name this sheet, keeping their inventory positions in indices. Entry k
// of the layout is taken to be entry k of sizes, so packFrames must return frames in the order it
// was given them.
void writeSheet(const fs::path& root, const std::string& sheet, const std::vector<std::optional<Canvas>>& canvases,
                ErrorLog& errors) {
    const auto& items = pictureInventory();
    std::vector<FrameSize> sizes;
    std::vector<size_t> indices;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].sheet == sheet) {
            sizes.push_back({items[i].name, items[i].width, items[i].height});
            indices.push_back(i);
        }
    SheetLayout layout = packFrames(sizes);
    Canvas texture(layout.width, layout.height);
    cairo_t* cr = texture.cr();
    // SOURCE replaces the target pixels, alpha included, so translucent edges are copied
    // unblended. The rectangle below limits each copy to its own frame.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t k = 0; k < indices.size(); ++k) {
        const PlacedFrame& f = layout.frames[k];
        cairo_set_source_surface(cr, canvases[indices[k]]->surface(), f.x, f.y);
        cairo_rectangle(cr, f.x, f.y, f.width, f.height);
        cairo_fill(cr);
    }
    const std::string textureName = sheet + ".png";
    std::string error;
    if (!texture.writePng((root / SHEET_FOLDER / textureName).string(), &error)) errors.add(error);
    const std::string plist = sheetPlist(layout, textureName);
    writeBytes(root / SHEET_FOLDER / (sheet + ".plist"), plist.data(), plist.size(), errors);
}

// A sound that fails to encode is logged under its name and skipped while the others go on. A
// limit of 2 seconds leaves at most 1.9 seconds of samples.
void writeSounds(const fs::path& root, ErrorLog& errors) {
    const auto& sounds = soundInventory();
    parallelFor(sounds.size(), [&](size_t i) {
        Samples samples = sounds[i].synth();
        // Leave room for the encoder's padding inside the limit.
        limitLength(samples, sounds[i].maxSeconds - 0.1);
        std::vector<std::uint8_t> mp3;
        std::string error;
        if (!encodeMp3(samples, mp3, &error)) {
            errors.add(sounds[i].name + ": " + error);
            return;
        }
        writeBytes(root / "sound" / sounds[i].name, mp3.data(), mp3.size(), errors);
    });
}

void writeFontNote(const fs::path& root, ErrorLog& errors) {
    std::string note =
        "No font files are shipped here. The game asks for these font names and the engine's font\n"
        "alias table maps each to an installed font:\n";
    for (const std::string& font : fontInventory()) note += "  " + font + "\n";
    writeBytes(root / "fonts" / "README.txt", note.data(), note.size(), errors);
}

// The entries hold pointers into canvases, so that vector must stay alive and unchanged until the
// sheet is composed. Each slot must be filled, which renderAndWritePictures has done by then.
void writeContactSheet(const fs::path& root, const std::vector<std::optional<Canvas>>& canvases, ErrorLog& errors) {
    const auto& items = pictureInventory();
    std::vector<ContactEntry> entries;
    for (size_t i = 0; i < items.size(); ++i) entries.push_back({items[i].name, &*canvases[i]});
    Canvas sheet = composeContactSheet(entries);
    std::string error;
    if (!sheet.writePng((root / "contact_sheet.png").string(), &error)) errors.add(error);
}

}  // namespace

bool generateAll(const std::string& outputDir, std::ostream& progress, std::ostream& errorOut, GeneratorReport* report) {
    const auto start = std::chrono::steady_clock::now();
    const fs::path root(outputDir);
    ErrorLog errors;
    if (makeFolders(root, errors)) {
        progress << "assetgen: drawing " << pictureInventory().size() << " pictures\n" << std::flush;
        auto canvases = renderAndWritePictures(root, errors);
        progress << "assetgen: packing " << sheetInventory().size() << " sprite sheets\n" << std::flush;
        for (const std::string& sheet : sheetInventory()) writeSheet(root, sheet, canvases, errors);
        progress << "assetgen: synthesising " << soundInventory().size() << " sounds\n" << std::flush;
        writeSounds(root, errors);
        writeFontNote(root, errors);
        progress << "assetgen: writing the contact sheet\n" << std::flush;
        writeContactSheet(root, canvases, errors);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The counts are inventory sizes, not successes, and they are filled in even when the run
    // failed.
    if (report) *report = {int(pictureInventory().size()), int(sheetInventory().size()), int(soundInventory().size()), seconds};
    // The workers have been joined by now, so reading without the lock is fine. Messages from
    // parallel jobs appear in the order they were added, which can differ between runs.
    for (const std::string& message : errors.messages()) errorOut << "assetgen: error: " << message << "\n";
    if (!errors.empty()) return false;
    progress << "assetgen: wrote everything to " << root.string() << " in " << seconds << " s\n";
    return true;
}

}  // namespace assetgen
