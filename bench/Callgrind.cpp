/*
 * Counts instructions by starting the program a second time under valgrind and reading back what
 * that child dumped. The child drives both rigs and then whole frames, zeroing the counters before
 * a measured stretch and dumping them under a name after it. The parent waits for the child, takes
 * name and total from the dump files, and divides by the number of events or frames. The names
 * from dumpName and the two loop counts tie both ends together, so a change to either must reach
 * child and parent alike.
 */
#include "Callgrind.h"

#include "Meters.h"
#include "Rigs.h"

#include "Vesk/Scene.h"
#include "Vesk/System.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <cstdio>

namespace Bench {

namespace {

// The child uses these two as loop lengths and the parent as divisors.
constexpr int callgrindEvents = 1000;
constexpr int callgrindFrames = 50;

// The key that links a dump to its row, such as "press/view/ours" or "press/direct/base".
std::string dumpName(InputCase c, Path path, bool ours)
{
    return std::string(inputCaseName(c)) + (path == Path::View ? "/view/" : "/direct/")
        + (ours ? "ours" : "base");
}

// One row from a pair of dumps, when both are there.
void addRow(std::vector<CountRow> &rows, const std::map<std::string, double> &instructions,
    const std::string &name, const std::string &ours, const std::string &base)
{
    const auto o = instructions.find(ours);
    const auto b = instructions.find(base);
    if (o != instructions.end() && b != instructions.end())
        rows.push_back({ name, o->second, b->second });
}

} // namespace

int callgrindChild()
{
#if BENCH_HAVE_CALLGRIND
    InputRig ours(true, 0);
    InputRig base(false, 640);
    for (Path path : { Path::View, Path::Direct }) {
        for (InputCase c : allInputCases) {
            for (InputRig *rig : { &ours, &base }) {
                rig->warmUp(c, path);
                CollectMeter collect;
                // Zeroing after the warm-up leaves only this case and side in the dump that
                // follows.
                CALLGRIND_ZERO_STATS;
                for (int i = 0; i < callgrindEvents; ++i)
                    rig->step(c, path, collect);
                const std::string name = dumpName(c, path, rig == &ours);
                CALLGRIND_DUMP_STATS_AT(name.c_str());
                rig->finish(c, path);
            }
        }
    }

    // Frames: the CPU side of a repaint, Mesa's included.
    GlRig gl(frameSize);
    Vesk::System::instance()->init();
    FrameScenes frames(QRectF(QPointF(0, 0), QSizeF(frameSize)));
    const QRect bracket(QPoint(0, 0), frameSize);
    for (bool oursSide : { true, false }) {
        gl.show(oursSide ? static_cast<QGraphicsScene *>(frames.ours.get()) : frames.plain.get());
        // Ten repaints go by before the counters are zeroed, so the cost of first-time set-up
        // stays out of the per-frame figure.
        for (int i = 0; i < 10; ++i)
            gl.repaint();
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < callgrindFrames; ++i) {
            // The parent starts callgrind with collection off, so this toggle turns it on and the
            // one after the repaint turns it off. They must stay paired: one toggle too many would
            // invert the state for everything after it.
            CALLGRIND_TOGGLE_COLLECT;
            if (oursSide)
                Vesk::System::instance()->enterPaint(bracket);
            gl.repaint();
            if (oursSide)
                Vesk::System::instance()->leavePaint(bracket);
            CALLGRIND_TOGGLE_COLLECT;
        }
        CALLGRIND_DUMP_STATS_AT(oursSide ? "frame/ours" : "frame/base");
    }
    Vesk::System::instance()->exit();
    return 0;
#else
    return 2;
#endif
}

std::map<std::string, double> runCallgrind(const QString &self, QString *error)
{
    std::map<std::string, double> result;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty() || !BENCH_HAVE_CALLGRIND) {
        *error = QStringLiteral("valgrind or its callgrind header not found");
        return result;
    }
    // The directory is deleted with this object unless auto-removal is switched off, so the dumps
    // have to be read before the function returns.
    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("BENCH_KEEP_CALLGRIND")) {
        dir.setAutoRemove(false);
        std::fprintf(stderr, "bench: callgrind dumps kept in %s\n", qPrintable(dir.path()));
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(valgrind,
        { QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
            QStringLiteral("--callgrind-out-file=") + dir.filePath(QStringLiteral("cg.out")), self,
            QStringLiteral("--callgrind-child") });
    // The limit is thirty minutes in milliseconds. A child that never started also ends up here,
    // as does one that returned 2.
    if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0) {
        *error = QStringLiteral("the callgrind run failed");
        return result;
    }
    // Callgrind adds a suffix to the file name for each requested dump, hence the wildcard.
    const QStringList files = QDir(dir.path()).entryList({ QStringLiteral("cg.out*") }, QDir::Files);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray dump;
        // Minus one means that no total was read, which keeps a genuine count of zero valid.
        double total = -1;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("desc: Trigger: Client Request: "))
                dump = line.mid(int(sizeof("desc: Trigger: Client Request: ") - 1));
            else if (line.startsWith("totals: ") || line.startsWith("summary: "))
                total = line.mid(line.indexOf(' ') + 1).split(' ').value(0).toDouble();
        }
        // The dump callgrind writes at exit has another trigger line, so its name stays empty and
        // it is skipped. A total of 2,500,000 becomes 2500 per event, or 50,000 per frame when the
        // name starts with "frame/".
        if (!dump.isEmpty() && total >= 0)
            result[dump.toStdString()]
                = total / (dump.startsWith("frame/") ? callgrindFrames : callgrindEvents);
    }
    if (result.empty())
        *error = QStringLiteral("no callgrind dumps found");
    return result;
}

std::vector<CountRow> instructionRows(const std::map<std::string, double> &instructions)
{
    std::vector<CountRow> rows;
    for (Path path : { Path::View, Path::Direct })
        for (InputCase c : allInputCases)
            addRow(
                rows, instructions, inputRowName(c, path), dumpName(c, path, true), dumpName(c, path, false));
    addRow(rows, instructions, "frame", "frame/ours", "frame/base");
    return rows;
}

} // namespace Bench
