#pragma once
// One overview picture of every generated picture with its name, for reviewing the art at a glance.

#include "Canvas.h"

#include <string>
#include <vector>

namespace assetgen {

struct ContactEntry {
    std::string label;
    const Canvas* picture = nullptr;
};

Canvas composeContactSheet(const std::vector<ContactEntry>& entries);

}  // namespace assetgen
