#pragma once

// The cost gate: only the figures that come out the same from run to run (instructions and
// allocations per event, the ground buffers' bytes), each held against its row in a budget
// file. The wall times are left out; they are too noisy on shared machines to fail on.

#include <QtCore/QString>

#include <string>
#include <vector>

namespace Bench {

// One budget row: a figure passes when it is at most limit + drift times its drift scale.
struct Budget
{
    std::string row;
    double limit = 0;
    std::string reason;
};

// A measured figure under a budget row's name. Instruction figures widen their limit by the
// budget file's drift (in instructions): 1 for a count, 1 / baseline for a ratio.
struct Figure
{
    std::string row;
    double value = 0;
    double driftScale = 0;
    int decimals = 0;
    std::string detail;
};

// The budget file's rows and its drift row ("drift <instructions> <reason>"); false, with
// *error set, for a line that is not "<row> <limit> <reason>" or a row given twice.
bool readBudgets(const QString &path, std::vector<Budget> *budgets, double *drift, QString *error);

// Prints each figure beside its limit, then one failure line per row over its budget, without
// a figure or without a budget. Returns the number of failed rows.
int checkBudgets(const std::vector<Figure> &figures, const std::vector<Budget> &budgets, double drift);

// Measures every gated figure and checks it against the budget file: 0 when all pass.
int runGate(const QString &budgetFile);

} // namespace Bench
