#pragma once

// Instruction counts: this program runs itself under callgrind with --callgrind-child, and
// the child dumps one set of counts for each side of each input case and of a frame.

#include "Comparisons.h"

#include <QtCore/QString>

#include <map>
#include <string>
#include <vector>

namespace Bench {

// The child's work; 2 when the program was built without the callgrind header.
int callgrindChild();
// Instructions per event (or frame) by dump name; empty, and *error said, on failure.
std::map<std::string, double> runCallgrind(const QString &self, QString *error);
// The input cases found on both sides, on the view path and then straight at the item,
// then the frame: name "frame".
std::vector<CountRow> instructionRows(const std::map<std::string, double> &instructions);

} // namespace Bench
