// Tessary's benchmarks: every figure is the library's cost over a baseline measured in the
// same run (ours / baseline), so the machine's speed cancels out. See README, Performance.
//
//   tessary_bench [--quick] [--rounds N] [--chart FILE] [--no-callgrind] [benchmark flags]
//   (--quick: one round of short runs; BENCH_VERBOSE=1 prints every round, BENCH_KEEP_CALLGRIND=1
//   keeps the callgrind dumps)
//
// Prints "ratio <name> <value>", "extra-instructions <name> <value>" and
// "extra-allocations <name> <value>" lines, then a table.
#include "AllocCount.h"
#include "Rigs.h"

#include "Standin.h"
#include "Vesk/Scene.h"
#include "Vesk/System.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtOpenGL/QGLFramebufferObject>
#include <QtWidgets/QApplication>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_HAVE_CALLGRIND 1
#else
#define BENCH_HAVE_CALLGRIND 0
#endif

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Bench;

namespace {

struct Options
{
    bool quick = false;
    bool callgrind = true;
    bool callgrindChild = false;
    int rounds = 7;
    QString chart;
};

// ---- Meters ---------------------------------------------------------------------------

class ClockMeter : public Meter
{
public:
    void begin() override { m_start = std::chrono::steady_clock::now(); }
    void end() override { m_elapsed = std::chrono::steady_clock::now() - m_start; }
    double seconds() const { return std::chrono::duration<double>(m_elapsed).count(); }

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::duration m_elapsed {};
};

class AllocMeter : public Meter
{
public:
    void begin() override { setAllocCounting(true); }
    void end() override { setAllocCounting(false); }
};

#if BENCH_HAVE_CALLGRIND
class CollectMeter : public Meter
{
public:
    void begin() override { CALLGRIND_TOGGLE_COLLECT; }
    void end() override { CALLGRIND_TOGGLE_COLLECT; }
};
#endif

// ---- Comparisons ----------------------------------------------------------------------

struct Comparison
{
    std::string name;  // the name in the ratio line
    std::string label; // the table's first column
    std::function<void(benchmark::State &)> ours;
    std::function<void(benchmark::State &)> base;
    double minTime = 0.1;
    bool manual = false;
    double units = 1;   // per-item figures divide by this
    double goal = 0;    // 0: no goal
    // Timed outside the benchmark library instead, in alternating pairs: one timed step of
    // the given side, in seconds.
    std::function<double(bool ours)> pairStep;
    int pairs = 0;
    std::vector<double> oursTimes, baseTimes;

    // The round (or pair) whose ratio is the median one: the table shows its two times, so
    // that they agree with the ratio.
    std::size_t medianIndex() const
    {
        std::vector<std::pair<double, std::size_t>> r;
        for (std::size_t i = 0; i < std::min(oursTimes.size(), baseTimes.size()); ++i)
            r.push_back({baseTimes[i] > 0 ? oursTimes[i] / baseTimes[i] : 0, i});
        if (r.empty())
            return 0;
        std::sort(r.begin(), r.end());
        return r[r.size() / 2].second;
    }
    double ratio() const
    {
        const std::size_t i = medianIndex();
        return i < oursTimes.size() && i < baseTimes.size() && baseTimes[i] > 0 ? oursTimes[i] / baseTimes[i] : 0;
    }
    double oursTime() const { return medianIndex() < oursTimes.size() ? oursTimes[medianIndex()] : 0; }
    double baseTime() const { return medianIndex() < baseTimes.size() ? baseTimes[medianIndex()] : 0; }
};

std::vector<Comparison> comparisons;
std::map<std::string, std::pair<std::size_t, bool>> runNames; // -> comparison, ours?

class Collector : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            auto it = runNames.find(run.run_name.function_name);
            if (it == runNames.end() || run.error_occurred || run.iterations == 0)
                continue;
            Comparison &c = comparisons[it->second.first];
            const double perIteration = run.real_accumulated_time / double(run.iterations);
            (it->second.second ? c.oursTimes : c.baseTimes).push_back(perIteration);
        }
        std::fputc('.', stderr);
        std::fflush(stderr);
    }
};

// A benchmark body for one input side: the whole step timed, or only its measured event.
std::function<void(benchmark::State &)> inputBody(InputRig &rig, InputCase c, Path path)
{
    return [&rig, c, path](benchmark::State &state) {
        rig.warmUp(c, path);
        Meter idle;
        if (inputCasePartial(c)) {
            ClockMeter clock;
            for (auto _ : state) {
                rig.step(c, path, clock);
                state.SetIterationTime(clock.seconds());
            }
        } else {
            for (auto _ : state)
                rig.step(c, path, idle);
        }
        rig.finish(c, path);
    };
}

const QSize groundSizes[] = {QSize(1280, 1024), QSize(1920, 1080), QSize(3840, 2160)};
const int scalingCounts[] = {100, 1000, 10000};
const QSize frameSize(800, 600);

std::string sizeName(const QSize &s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// ---- Checks that the rigs measure what they claim -------------------------------------

bool checkInput(InputRig &rig, const char *side)
{
    bool ok = true;
    for (Path path : {Path::View, Path::Direct}) {
        for (InputCase c : allInputCases) {
            Meter idle;
            rig.prepare(c, path);
            const std::uint64_t before = delivered;
            rig.step(c, path, idle);
            rig.step(c, path, idle);
            rig.finish(c, path);
            if (delivered == before) {
                std::fprintf(stderr, "bench: %s %s (%s) reached no handler\n", side, inputCaseName(c),
                             path == Path::View ? "view" : "direct");
                ok = false;
            }
        }
    }
    return ok;
}

// ---- Allocations ----------------------------------------------------------------------

double allocationsPerEvent(InputRig &rig, InputCase c, Path path, int events)
{
    rig.warmUp(c, path);
    AllocMeter meter;
    const unsigned long before = allocations();
    for (int i = 0; i < events; ++i)
        rig.step(c, path, meter);
    const unsigned long after = allocations();
    rig.finish(c, path);
    return double(after - before) / events;
}

// ---- Callgrind ------------------------------------------------------------------------

constexpr int callgrindEvents = 1000;
constexpr int callgrindFrames = 50;

std::string dumpName(InputCase c, Path path, bool ours)
{
    return std::string(inputCaseName(c)) + (path == Path::View ? "/view/" : "/direct/") + (ours ? "ours" : "base");
}

int callgrindChild()
{
#if BENCH_HAVE_CALLGRIND
    InputRig ours(true, 0);
    InputRig base(false, 640);
    for (Path path : {Path::View, Path::Direct}) {
        for (InputCase c : allInputCases) {
            for (InputRig *rig : {&ours, &base}) {
                rig->warmUp(c, path);
                CollectMeter collect;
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
    for (bool oursSide : {true, false}) {
        gl.show(oursSide ? static_cast<QGraphicsScene *>(frames.ours.get()) : frames.plain.get());
        for (int i = 0; i < 10; ++i)
            gl.repaint();
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < callgrindFrames; ++i) {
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

// Instructions per event by dump name, from a run of this program under callgrind.
std::map<std::string, double> runCallgrind(const QString &self, QString *error)
{
    std::map<std::string, double> result;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty() || !BENCH_HAVE_CALLGRIND) {
        *error = QStringLiteral("valgrind or its callgrind header not found");
        return result;
    }
    QTemporaryDir dir;
    if (qEnvironmentVariableIsSet("BENCH_KEEP_CALLGRIND")) {
        dir.setAutoRemove(false);
        std::fprintf(stderr, "bench: callgrind dumps kept in %s\n", qPrintable(dir.path()));
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(valgrind, {QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                           QStringLiteral("--callgrind-out-file=") + dir.filePath(QStringLiteral("cg.out")),
                           self, QStringLiteral("--callgrind-child")});
    if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0) {
        *error = QStringLiteral("the callgrind run failed");
        return result;
    }
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("cg.out*")}, QDir::Files);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray dump;
        double total = -1;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.startsWith("desc: Trigger: Client Request: "))
                dump = line.mid(int(sizeof("desc: Trigger: Client Request: ") - 1));
            else if (line.startsWith("totals: ") || line.startsWith("summary: "))
                total = line.mid(line.indexOf(' ') + 1).split(' ').value(0).toDouble();
        }
        if (!dump.isEmpty() && total >= 0)
            result[dump.toStdString()] = total / (dump.startsWith("frame/") ? callgrindFrames : callgrindEvents);
    }
    if (result.empty())
        *error = QStringLiteral("no callgrind dumps found");
    return result;
}

// ---- Chart ----------------------------------------------------------------------------

struct Series
{
    QString name;
    QColor color;
    std::vector<double> values; // one per scaling count
};

void drawPanel(QPainter &p, const QRect &area, const QString &title, const QString &unit,
               const std::vector<Series> &series)
{
    double top = 0;
    for (const Series &s : series)
        for (double v : s.values)
            top = std::max(top, v);
    top = top > 0 ? top * 1.15 : 1;

    const QRect plot = area.adjusted(60, 30, -10, -40);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.top() + 4, area.width(), 20), Qt::AlignCenter, title);
    p.drawRect(plot);
    for (int i = 0; i <= 4; ++i) {
        const int y = plot.bottom() - plot.height() * i / 4;
        p.setPen(QColor(220, 220, 220));
        p.drawLine(plot.left() + 1, y, plot.right() - 1, y);
        p.setPen(Qt::black);
        p.drawText(QRect(area.left(), y - 8, 55, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(top * i / 4, 'g', 3));
    }
    p.save();
    p.translate(area.left() + 12, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-80, -10, 160, 20), Qt::AlignCenter, unit);
    p.restore();

    const int n = int(std::size(scalingCounts));
    auto xAt = [&](int i) { return plot.left() + 30 + (plot.width() - 60) * i / (n - 1); };
    for (int i = 0; i < n; ++i)
        p.drawText(QRect(xAt(i) - 40, plot.bottom() + 4, 80, 16), Qt::AlignCenter,
                   QString::number(scalingCounts[i]) + QStringLiteral(" items"));

    int legend = 0;
    for (const Series &s : series) {
        p.setPen(QPen(s.color, 2));
        QPointF last;
        for (int i = 0; i < n && i < int(s.values.size()); ++i) {
            const QPointF point(xAt(i), plot.bottom() - plot.height() * s.values[i] / top);
            if (i)
                p.drawLine(last, point);
            p.drawEllipse(point, 3, 3);
            last = point;
        }
        p.drawText(QRect(plot.left() + 8, plot.top() + 6 + 16 * legend++, plot.width() - 16, 16),
                   Qt::AlignLeft, s.name);
    }
}

// ---- Output ---------------------------------------------------------------------------

QString formatTime(double seconds)
{
    if (seconds >= 1e-3)
        return QString::number(seconds * 1e3, 'f', 3) + QStringLiteral(" ms");
    return QString::number(seconds * 1e6, 'f', 3) + QStringLiteral(" us");
}

QString number(double v, int precision = 4)
{
    return QString::number(v, 'g', precision);
}

void line(const char *kind, const std::string &name, const QString &value)
{
    std::printf("%s %s %s\n", kind, name.c_str(), qPrintable(value));
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quick")
            options.quick = true;
        else if (a == "--no-callgrind")
            options.callgrind = false;
        else if (a == "--callgrind-child")
            options.callgrindChild = true;
        else if (a == "--rounds" && i + 1 < argc)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--chart" && i + 1 < argc)
            options.chart = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (options.quick)
        options.rounds = 1;

    // Texture storage (Mesa clears it on allocation) always comes fresh from the kernel. With
    // glibc's sliding threshold a 33 MB texture would come from the heap or from mmap depending
    // on what was freed before it, and the side that happened to reuse pages would look cheap.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    int restCount = int(rest.size());
    rest.push_back(nullptr);

    QApplication app(restCount, rest.data());
    // The kernel as a real one runs: no journal, and the world's own drawing (the stand-in's
    // picture) is not part of the bridge's cost.
    Standin::setJournalEnabled(false);
    Standin::setWorldDrawingEnabled(false);

    if (options.callgrindChild)
        return callgrindChild();

    benchmark::Initialize(&restCount, rest.data());
    const double timeScale = options.quick ? 0.05 : 1.0;

    // Input.
    InputRig oursInput(true, 0);
    InputRig baseInput(false, 640);
    if (!checkInput(baseInput, "bare item") || !checkInput(oursInput, "World"))
        return 1;
    for (Path path : {Path::View, Path::Direct}) {
        for (InputCase c : allInputCases) {
            Comparison cmp;
            const std::string prefix = path == Path::View ? "input-" : "input-direct-";
            cmp.name = prefix + inputCaseName(c);
            cmp.label = std::string(path == Path::View ? "input via view, " : "input at item, ") + inputCaseName(c);
            cmp.ours = inputBody(oursInput, c, path);
            cmp.base = inputBody(baseInput, c, path);
            cmp.minTime = 0.05;
            cmp.manual = inputCasePartial(c);
            cmp.goal = path == Path::View ? 1.05 : 0;
            comparisons.push_back(std::move(cmp));
        }
    }

    // Frames, ground buffers and scaling share one GL viewport.
    GlRig gl(frameSize);
    Vesk::System *system = Vesk::System::instance();
    system->init();
    const QRectF frameRect(0, 0, frameSize.width(), frameSize.height());
    const QRect bracket(0, 0, frameSize.width(), frameSize.height());
    FrameScenes frames(frameRect);
    // One repaint of the scene, after one untimed repaint that follows switching to it. The
    // library's side is bracketed by the paint bracket, as a host places it.
    auto timedFrame = [&](QGraphicsScene *scene, bool ours) {
        if (gl.view().scene() != scene) {
            gl.show(scene);
            gl.repaint();
        }
        ClockMeter clock;
        clock.begin();
        if (ours)
            system->enterPaint(bracket);
        gl.repaint();
        if (ours)
            system->leavePaint(bracket);
        clock.end();
        return clock.seconds();
    };
    {
        // One checked frame each: the world is painted inside both passes, the bare item once.
        Standin::setJournalEnabled(true);
        gl.show(frames.ours.get());
        Standin::clearJournal();
        gl.repaint();
        const QStringList journal = Standin::journal();
        Standin::setJournalEnabled(false);
        gl.show(frames.plain.get());
        const int paints = frames.plainItem->paints;
        gl.repaint();
        if (journal.count(QStringLiteral("diDrawWorld()")) != 1 || !journal.contains(QStringLiteral("diEchoOff()"))
            || !journal.contains(QStringLiteral("diEchoResume()")) || frames.plainItem->paints != paints + 1) {
            std::fprintf(stderr, "bench: a repaint did not paint what it should:\n%s\n",
                         qPrintable(journal.join(QLatin1Char('\n'))));
            return 1;
        }
    }
    {
        Comparison cmp;
        cmp.name = "frame";
        cmp.label = "frame repaint " + sizeName(frameSize);
        cmp.pairStep = [&](bool ours) {
            return timedFrame(ours ? frames.ours.get() : frames.plain.get(), ours);
        };
        cmp.pairs = options.quick ? 4 : 301;
        cmp.goal = 1.05;
        comparisons.push_back(std::move(cmp));
    }

    HandGround hand;
    for (const QSize &size : groundSizes) {
        Comparison cmp;
        cmp.name = "ground-" + sizeName(size);
        cmp.label = "resizeGroundBuffer " + sizeName(size);
        cmp.goal = 1.05;
        // Rebuilding is mostly the kernel handing out and Mesa clearing fresh pages, which
        // drifts with the machine's memory state; pairs keep both sides on the same state.
        cmp.pairStep = [&, size](bool ours) {
            gl.makeCurrent();
            ClockMeter clock;
            clock.begin();
            if (ours)
                system->resizeGroundBuffer(size.width(), size.height());
            else
                hand.rebuild(size.width(), size.height());
            clock.end();
            return clock.seconds();
        };
        cmp.pairs = options.quick ? 2 : (size.width() > 2000 ? 24 : 60);
        comparisons.push_back(std::move(cmp));
    }
    std::vector<std::unique_ptr<ScalingScenes>> scaling;
    const std::size_t firstScaling = comparisons.size();
    for (int count : scalingCounts) {
        scaling.emplace_back(new ScalingScenes(frameRect, count));
        ScalingScenes *s = scaling.back().get();
        Comparison paint;
        paint.name = "scaling-" + std::to_string(count);
        paint.label = "repaint, " + std::to_string(count) + " host items";
        paint.pairStep = [&, s](bool ours) {
            return timedFrame(ours ? static_cast<QGraphicsScene *>(s->ours.get()) : s->plain.get(), ours);
        };
        paint.pairs = options.quick ? 2 : (count > 5000 ? 15 : 51);
        paint.units = count;
        comparisons.push_back(std::move(paint));

        // Hover moves over a gap in the grid: the hit test that finds the world.
        auto hover = [&, s](QGraphicsScene *scene) {
            return [&, s, scene](benchmark::State &state) {
                gl.show(scene);
                bool flip = false;
                auto move = [&] {
                    flip = !flip;
                    const QPointF p = s->gap + QPointF(flip ? 0 : 1, 0);
                    const QPointF g = p + QPointF(gl.view().viewport()->mapToGlobal(QPoint(0, 0)));
                    QMouseEvent event(QEvent::MouseMove, p, p, g, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(gl.view().viewport(), &event);
                };
                for (int i = 0; i < 20; ++i)
                    move();
                for (auto _ : state)
                    move();
            };
        };
        Comparison hit;
        hit.name = "hit-test-" + std::to_string(count);
        hit.label = "hover move, " + std::to_string(count) + " host items";
        hit.ours = hover(s->ours.get());
        hit.base = hover(s->plain.get());
        hit.minTime = 0.1;
        comparisons.push_back(std::move(hit));
    }

    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t i = 0; i < comparisons.size(); ++i) {
            Comparison &c = comparisons[i];
            if (c.pairStep)
                continue;
            // Which side runs first alternates between rounds, so that neither gains from order.
            const bool oursFirst = round % 2 == 0;
            for (bool ours : {oursFirst, !oursFirst}) {
                const std::string name = c.name + (ours ? "/ours/" : "/base/") + std::to_string(round);
                runNames[name] = {i, ours};
                auto *b = benchmark::RegisterBenchmark(name.c_str(), ours ? c.ours : c.base);
                b->MinTime(c.minTime * timeScale);
                if (c.manual)
                    b->UseManualTime();
            }
        }
    }
    Collector collector;
    std::fprintf(stderr, "bench: timing %zu comparisons, %d rounds ", comparisons.size(), options.rounds);
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::fputc('\n', stderr);

    // The paired comparisons: the two sides alternate step by step (ABBA), and each pair
    // gives one ratio, so drift of the machine cancels.
    std::fprintf(stderr, "bench: frames, ground buffers and scaling in pairs\n");
    for (Comparison &c : comparisons) {
        if (!c.pairStep)
            continue;
        c.pairStep(true);
        c.pairStep(false);
        for (int k = 0; k < c.pairs; ++k) {
            const bool oursFirst = k % 2 == 0;
            const double first = c.pairStep(oursFirst);
            const double second = c.pairStep(!oursFirst);
            c.oursTimes.push_back(oursFirst ? first : second);
            c.baseTimes.push_back(oursFirst ? second : first);
        }
    }
    hand.release();
    gl.makeCurrent();
    system->resizeGroundBuffer(1, 1);

    // Allocations per event, counted on this thread only.
    struct AllocRow
    {
        std::string name;
        double ours, base;
    };
    std::vector<AllocRow> allocRows;
    for (Path path : {Path::View, Path::Direct}) {
        for (InputCase c : allInputCases) {
            const int events = options.quick ? 100 : 1000;
            AllocRow row;
            row.name = std::string(path == Path::View ? "" : "direct-") + inputCaseName(c);
            row.ours = allocationsPerEvent(oursInput, c, path, events);
            row.base = allocationsPerEvent(baseInput, c, path, events);
            allocRows.push_back(row);
        }
    }

    // Texture storage of the ground buffers against the least they can take: colour 4 bytes
    // and depth 3 bytes a pixel, plus one colour texture that each framebuffer object of the
    // default format carries.
    struct BytesRow
    {
        QSize size;
        std::int64_t ours, minimum;
    };
    std::vector<BytesRow> bytesRows;
    gl.makeCurrent();
    for (const QSize &size : groundSizes) {
        system->resizeGroundBuffer(size.width(), size.height());
        BytesRow row;
        row.size = size;
        row.ours = textureBytes(system->backgroundColorTexture()) + textureBytes(system->backgroundDepthTexture())
            + textureBytes(system->background()->texture()) + textureBytes(system->foreground()->texture());
        const std::int64_t pixels = std::int64_t(size.width()) * size.height();
        row.minimum = pixels * 4 + pixels * 3 + 2 * pixels * 4;
        bytesRows.push_back(row);
    }
    system->exit();

    // Instructions, from a run of this program under callgrind.
    std::map<std::string, double> instructions;
    QString callgrindError;
    if (options.callgrind) {
        std::fprintf(stderr, "bench: counting instructions under callgrind (takes a minute)\n");
        instructions = runCallgrind(QCoreApplication::applicationFilePath(), &callgrindError);
    } else {
        callgrindError = QStringLiteral("skipped (--no-callgrind)");
    }

    if (qEnvironmentVariableIsSet("BENCH_VERBOSE")) {
        for (const Comparison &c : comparisons) {
            std::fprintf(stderr, "%s:", c.name.c_str());
            for (std::size_t i = 0; i < c.oursTimes.size() && i < c.baseTimes.size(); ++i)
                std::fprintf(stderr, " %.3g/%.3g", c.oursTimes[i] * 1e6, c.baseTimes[i] * 1e6);
            std::fprintf(stderr, "\n");
        }
    }

    // ---- Lines ----
    for (const Comparison &c : comparisons)
        line("ratio", c.name, QString::number(c.ratio(), 'f', 3));
    for (const BytesRow &row : bytesRows)
        line("ratio", "ground-bytes-" + sizeName(row.size), QString::number(double(row.ours) / row.minimum, 'f', 3));
    struct InstrRow
    {
        std::string name;
        double ours, base;
    };
    std::vector<InstrRow> instrRows;
    for (Path path : {Path::View, Path::Direct}) {
        for (InputCase c : allInputCases) {
            const auto o = instructions.find(dumpName(c, path, true));
            const auto b = instructions.find(dumpName(c, path, false));
            if (o == instructions.end() || b == instructions.end())
                continue;
            const std::string name = std::string(path == Path::View ? "" : "direct-") + inputCaseName(c);
            instrRows.push_back({name, o->second, b->second});
            line("ratio", "callgrind-" + name, QString::number(o->second / b->second, 'f', 4));
            line("extra-instructions", name, QString::number(o->second - b->second, 'f', 0));
        }
    }
    {
        const auto o = instructions.find("frame/ours");
        const auto b = instructions.find("frame/base");
        if (o != instructions.end() && b != instructions.end()) {
            instrRows.push_back({"frame", o->second, b->second});
            line("ratio", "callgrind-frame", QString::number(o->second / b->second, 'f', 4));
            line("extra-instructions", "frame", QString::number(o->second - b->second, 'f', 0));
        }
    }
    if (allocCountingAvailable()) {
        for (const AllocRow &row : allocRows)
            line("extra-allocations", row.name, number(row.ours - row.base));
    } else {
        allocRows.clear();
        std::printf("# no allocation counts: a sanitizer build keeps its own allocator\n");
    }
    if (!callgrindError.isEmpty())
        std::printf("# no instruction counts: %s\n", qPrintable(callgrindError));

    // ---- Table ----
    std::printf("\n%-40s %14s %14s %8s %8s\n", "comparison (ours / baseline)", "ours", "baseline", "ratio", "goal");
    // Times: the round or pair with the median ratio.
    for (const Comparison &c : comparisons) {
        const double o = c.oursTime() / c.units;
        const double b = c.baseTime() / c.units;
        const QString suffix = c.units > 1 ? QStringLiteral("/item") : QString();
        std::printf("%-40s %14s %14s %8.3f %8s\n", c.label.c_str(), qPrintable(formatTime(o) + suffix),
                    qPrintable(formatTime(b) + suffix), c.ratio(),
                    c.goal > 0 ? qPrintable(QStringLiteral("<=") + QString::number(c.goal)) : "");
    }
    for (const BytesRow &row : bytesRows)
        std::printf("%-40s %14s %14s %8.3f %8s\n", ("texture bytes " + sizeName(row.size)).c_str(),
                    qPrintable(QString::number(row.ours)), qPrintable(QString::number(row.minimum)),
                    double(row.ours) / row.minimum, "1");
    for (const InstrRow &row : instrRows) {
        const bool frame = row.name == "frame";
        const bool direct = row.name.rfind("direct-", 0) == 0;
        std::printf("%-40s %14.0f %14.0f %8.4f %8s   extra %.0f %s\n",
                    ((frame ? "instructions/frame, CPU side" : "instructions/event, ") + (frame ? "" : row.name)).c_str(),
                    row.ours, row.base, row.ours / row.base, direct ? "" : "<=1.05", row.ours - row.base,
                    frame ? "per frame" : direct ? "per event" : "per event (goal <=100)");
    }
    for (const AllocRow &row : allocRows)
        std::printf("%-40s %14s %14s %8s %8s\n", ("allocations/event, " + row.name).c_str(),
                    qPrintable(number(row.ours)), qPrintable(number(row.base)), "", "+0");

    // ---- Chart ----
    if (!options.chart.isEmpty()) {
        Series paintOurs {QStringLiteral("Vesk::Scene (no index)"), QColor(200, 80, 20), {}};
        Series paintPlain {QStringLiteral("plain QGraphicsScene (BSP index)"), QColor(30, 90, 180), {}};
        Series hitOurs = paintOurs, hitPlain = paintPlain;
        for (std::size_t i = 0; i < std::size(scalingCounts); ++i) {
            const Comparison &paint = comparisons[firstScaling + 2 * i];
            const Comparison &hit = comparisons[firstScaling + 2 * i + 1];
            paintOurs.values.push_back(paint.oursTime() / paint.units * 1e6);
            paintPlain.values.push_back(paint.baseTime() / paint.units * 1e6);
            hitOurs.values.push_back(hit.oursTime() * 1e6);
            hitPlain.values.push_back(hit.baseTime() * 1e6);
        }
        QImage image(960, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawPanel(p, QRect(0, 0, 480, 400), QStringLiteral("repaint cost per host item"), QStringLiteral("us / item"),
                  {paintOurs, paintPlain});
        drawPanel(p, QRect(480, 0, 480, 400), QStringLiteral("hit test: one hover move"),
                  QStringLiteral("us / event"), {hitOurs, hitPlain});
        p.end();
        if (image.save(options.chart))
            std::printf("\nchart: %s\n", qPrintable(options.chart));
    }
    return 0;
}
