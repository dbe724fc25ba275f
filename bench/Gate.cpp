/*
 * Measures the repeatable costs, turns them into named figures and holds each figure against a
 * limit read from a text file. runGate reads the budgets first, so a bad file ends the run before
 * any rig is built; it then counts allocations, buffer bytes and instructions and hands the
 * figures to checkBudgets. The row name is the one link between a figure and its budget, so the
 * names put together here must match the file's spelling exactly. The result is 0 for a pass, 1
 * for a failed rig check or row, and 2 when the budgets cannot be read.
 */
#include "Gate.h"

#include "AllocCount.h"
#include "Allocations.h"
#include "Callgrind.h"
#include "Checks.h"
#include "Comparisons.h"
#include "Rigs.h"
#include "Storage.h"

#include "Vesk/System.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace Bench {

namespace {

constexpr int gateEvents = 1000;

std::string counts(double ours, double base)
{
    return "ours " + QString::number(ours, 'f', 0).toStdString() + ", baseline "
        + QString::number(base, 'f', 0).toStdString();
}

// Negative decimals mean "as many digits as needed", up to six significant ones: 0.25 prints as
// 0.25, where 0 decimals would round it to a whole number.
QString format(double value, int decimals)
{
    return decimals < 0 ? QString::number(value, 'g', 6) : QString::number(value, 'f', decimals);
}

} // namespace

// After a failure on a bad line, the outputs still hold the rows read before it, so callers must
// look at the result before using them.
bool readBudgets(const QString &path, std::vector<Budget> *budgets, double *drift, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": cannot be read");
        return false;
    }
    budgets->clear();
    *drift = 0;
    std::set<std::string> seen;
    int number = 0;
    while (!file.atEnd()) {
        // Counted before blank and comment lines are skipped, so that the number in an error
        // message is the line's place in the file.
        ++number;
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> words = line.simplified().split(' ');
        bool ok = false;
        // With fewer than three words words[1] is never read and ok stays false, which the test
        // below turns into an error.
        const double limit = words.size() >= 3 ? words[1].toDouble(&ok) : 0;
        const std::string row = words[0].toStdString();
        if (!ok || !std::isfinite(limit)) {
            *error = QStringLiteral("%1:%2: not \"<row> <limit> <reason>\"").arg(path).arg(number);
            return false;
        }
        // The name is recorded before the drift row is told apart from the rest, so a second drift
        // row is refused too.
        if (!seen.insert(row).second) {
            *error = QStringLiteral("%1:%2: %3 has a budget already")
                         .arg(path)
                         .arg(number)
                         .arg(QString::fromLatin1(words[0]));
            return false;
        }
        // The 2 stands for the single spaces that simplified() leaves after the first two words:
        // in "frame 1.02 noise floor" the reason starts at 5 + 4 + 2 = 11.
        const std::string reason = line.simplified().mid(words[0].size() + words[1].size() + 2).toStdString();
        if (row == "drift")
            *drift = limit;
        else
            budgets->push_back({ row, limit, reason });
    }
    return true;
}

int checkBudgets(const std::vector<Figure> &figures, const std::vector<Budget> &budgets, double drift)
{
    // The pointers refer into the caller's vector, which stays unchanged for the whole call.
    std::map<std::string, const Budget *> byRow;
    for (const Budget &b : budgets)
        byRow[b.row] = &b;
    std::vector<std::string> failures;
    std::set<std::string> measured;

    std::printf("%-32s %12s %14s   %s\n", "row", "figure", "budget", "");
    for (const Figure &f : figures) {
        measured.insert(f.row);
        const auto found = byRow.find(f.row);
        if (found == byRow.end()) {
            std::printf(
                "%-32s %12s %14s   no budget\n", f.row.c_str(), qPrintable(format(f.value, f.decimals)), "-");
            failures.push_back(f.row + ": measured " + format(f.value, f.decimals).toStdString()
                + ", but the budget file has no row for it");
            continue;
        }
        // Drift is in instructions and the scale converts it to the figure's unit. With a limit of
        // 1.01, a drift of 50 and a baseline of 20000, a ratio may reach 1.01 + 50 / 20000 =
        // 1.0125.
        const double limit = found->second->limit + drift * f.driftScale;
        // A figure equal to its limit passes; a NaN figure compares false and so counts as over.
        const bool pass = f.value <= limit;
        // One more decimal for a ratio's limit, so that a figure a hair over it does not read
        // as equal to it.
        const QString shownLimit
            = QStringLiteral("<= ") + format(limit, f.decimals > 0 ? f.decimals + 1 : f.decimals);
        std::printf("%-32s %12s %14s   %s%s\n", f.row.c_str(), qPrintable(format(f.value, f.decimals)),
            qPrintable(shownLimit), pass ? "ok" : "OVER",
            f.detail.empty() ? "" : ("  (" + f.detail + ")").c_str());
        if (!pass) {
            std::string why = format(f.value, f.decimals).toStdString() + " is over its budget of "
                + format(found->second->limit, -1).toStdString();
            if (f.driftScale > 0 && drift > 0)
                why += " + " + format(drift, -1).toStdString() + " instructions of drift";
            failures.push_back(f.row + ": " + why);
        }
    }
    // Budgets without a figure add to the total: 10 figures and 2 unmeasured budgets make 12 rows,
    // so the failures can never outnumber the rows.
    std::size_t rows = figures.size();
    for (const Budget &b : budgets) {
        if (!measured.count(b.row)) {
            ++rows;
            std::printf("%-32s %12s %14s   not measured\n", b.row.c_str(), "-",
                qPrintable(QStringLiteral("<= ") + format(b.limit, -1)));
            failures.push_back(b.row + ": has a budget but was not measured");
        }
    }

    for (const std::string &failure : failures)
        std::printf("bench check: FAILED %s\n", failure.c_str());
    if (failures.empty())
        std::printf("bench check: every row within its budget (%zu rows)\n", rows);
    else
        std::printf("bench check: %zu of %zu rows failed\n", failures.size(), rows);
    return int(failures.size());
}

int runGate(const QString &budgetFile)
{
    std::vector<Budget> budgets;
    double drift = 0;
    QString error;
    if (!readBudgets(budgetFile, &budgets, &drift, &error)) {
        std::fprintf(stderr, "bench check: %s\n", qPrintable(error));
        return 2;
    }

    // Allocations per event, on rigs that have first been shown to reach their handlers.
    InputRig oursInput(true, 0);
    // Offset by the width of the first rig's view, so that the two windows are placed side by side
    // and do not overlap.
    InputRig baseInput(false, 640);
    if (!checkInput(baseInput, "bare item") || !checkInput(oursInput, "World"))
        return 1;
    const std::vector<CountRow> allocRows = countAllocations(oursInput, baseInput, gateEvents);

    // Ground-buffer storage, in the same GL viewport as the frame rows.
    std::vector<BytesRow> bytesRows;
    {
        GlRig gl(frameSize);
        Vesk::System *system = Vesk::System::instance();
        system->init();
        FrameScenes frames(QRectF(QPointF(0, 0), QSizeF(frameSize)));
        if (!checkFrame(gl, frames))
            return 1;
        gl.makeCurrent();
        bytesRows = groundStorage(system);
        // Called inside this block because gl, and with it the GL context, is destroyed at the
        // closing brace.
        system->exit();
    }

    std::fprintf(stderr, "bench check: counting instructions under callgrind\n");
    QString callgrindError;
    const std::map<std::string, double> instructions
        = runCallgrind(QCoreApplication::applicationFilePath(), &callgrindError);
    // A callgrind error does not end the run. Any instruction budget left without a figure then
    // fails in checkBudgets as not measured.
    if (!callgrindError.isEmpty())
        std::printf("# no instruction counts: %s\n", qPrintable(callgrindError));

    std::vector<Figure> figures;
    for (const CountRow &row : instructionRows(instructions)) {
        const bool frame = row.name == "frame";
        const bool direct = row.name.rfind("direct-", 0) == 0;
        // A row "press" with 10100 against 10000 gives instructions-press = 100 and
        // callgrind-press = 1.0100. A frame row gives the ratio alone, and a direct- row the
        // difference alone.
        if (!frame)
            figures.push_back(
                { "instructions-" + row.name, row.ours - row.base, 1, 0, counts(row.ours, row.base) });
        if (!direct)
            figures.push_back({ "callgrind-" + row.name, row.ours / row.base, 1 / row.base, 4,
                counts(row.ours, row.base) });
    }
    if (allocCountingAvailable()) {
        // The drift scale is 0, so allocation counts are held to the bare limit, as the byte
        // counts below are.
        for (const CountRow &row : allocRows)
            figures.push_back({ "allocations-" + row.name, row.ours - row.base, 0, -1,
                "ours " + format(row.ours, -1).toStdString() + ", baseline "
                    + format(row.base, -1).toStdString() });
    } else {
        std::printf("# no allocation counts: a sanitizer build keeps its own allocator\n");
    }
    // The absolute difference is taken, so using fewer bytes than the minimum also shows as a
    // deviation instead of passing as a negative figure.
    for (const BytesRow &row : bytesRows)
        figures.push_back({ "ground-bytes-" + sizeName(row.size), std::fabs(double(row.ours - row.minimum)),
            0, 0, "ours " + std::to_string(row.ours) + ", least " + std::to_string(row.minimum) });

    std::printf("bench check: budgets from %s; instruction rows allow %s instructions of drift\n",
        qPrintable(budgetFile), qPrintable(format(drift, -1)));
    // The count of failures is folded to 1, which keeps it apart from the 2 that stands for an
    // unreadable budget file.
    return checkBudgets(figures, budgets, drift) ? 1 : 0;
}

} // namespace Bench
