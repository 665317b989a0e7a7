// The outline tool's commands. Paths of sprites, templates and records are content paths
// (relative to the folder set with Engine::Content::SetRoot); each command logs what it did or
// why it failed and returns the process exit code (0 done, 1 failed).
#pragma once

#include <cstddef>
#include <string>

namespace Tools::Outline {

// Collider outlines of items and bags never exceed this many points: every placement test
// costs the product of two outlines' point counts.
constexpr size_t MaxOutlinePoints = 40;

// Traces an item sprite and writes (or refreshes, keeping anything else authored in them) the
// item template and its ItemData record, measured from the new outline.
int TraceItem(const std::string& sprite, const std::string& itemTemplate,
              const std::string& record);

// Builds a bag template from a bag source file (a JSON file anywhere, naming the open sprite,
// the mask of its inside, the lid sprite and offset, and its dividers if it has any).
int BuildBag(const std::string& sourceFile, const std::string& bagTemplate);

// Measures an ItemData record again from its template's outline (after the outline changed).
int MeasureRecord(const std::string& record);

}  // namespace Tools::Outline
