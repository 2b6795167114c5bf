// Typing in the SQL window with its Jet SQL highlighting: one keystroke (a character typed and
// taken back with Backspace) in the middle of a 2,000-line text, against the same keystroke in
// the same window without highlighting. Measured twice: the key events alone (edit, highlight,
// layout of the line), and with the repaint that follows each key on the screen. Prints both
// ratios; a keystroke should cost at most about twice as much with highlighting.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <cstdio>
#include <memory>

#include "RatioReporter.h"
#include "app/SqlHighlighter.h"
#include "shared/TextBox.h"

namespace {

using tavrix::app::SqlHighlighter;
using tavrix::shared::TextBox;

constexpr int kLines = 2000;

QString twoThousandLines() {
    QString text = QStringLiteral("PARAMETERS [Start date] DateTime, Forms!Sales!Region Text;\r\n");
    const QString lines[] = {
        QStringLiteral("SELECT o.[Order ID], c.CompanyName, o.Freight * 1.25 AS Gross, "
                       "'Order ' & o.[Order ID] AS Label"),
        QStringLiteral("FROM Orders AS o INNER JOIN Customers AS c ON o.CustomerID = c.ID"),
        QStringLiteral("WHERE o.OrderDate BETWEEN [Start date] AND #12/31/1997# AND "
                       "c.Region = Forms!Sales!Region"),
        QStringLiteral("  AND c.CompanyName LIKE \"Café*\" OR o.Freight > 250 & 'ünïcode'"),
        QStringLiteral("UNION SELECT 0, 'none', Null, 'x' FROM Orders ORDER BY 2 DESC"),
    };
    for (int i = 1; i < kLines; ++i) text += lines[i % 5] + QStringLiteral("\r\n");
    return text;
}

struct Window {
    TextBox box;
    std::unique_ptr<SqlHighlighter> highlighter;

    explicit Window(bool highlighted) {
        box.resize(800, 600);
        box.setText(twoThousandLines());
        if (highlighted) highlighter = std::make_unique<SqlHighlighter>(box);
        box.show();
        // The whole text highlighted and laid out before the keystrokes are timed.
        if (highlighter) highlighter->rehighlight();
        QApplication::processEvents();
        QTextCursor cursor(box.document()->findBlockByNumber(kLines / 2));
        cursor.movePosition(QTextCursor::NextWord);
        box.setTextCursor(cursor);
    }

    void press(int key, const QString& text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &up);
    }

    // A key typed and taken back; painted: as on the screen, each followed by the repaint the
    // window posts for it.
    void keystroke(bool painted) {
        press(Qt::Key_X, QStringLiteral("x"));
        if (painted) QApplication::processEvents();
        press(Qt::Key_Backspace, QString());
        if (painted) QApplication::processEvents();
    }
};

void runKeystrokes(benchmark::State& state, bool highlighted, bool painted) {
    Window window(highlighted);
    for (auto _ : state) window.keystroke(painted);
    benchmark::DoNotOptimize(window.box.document()->characterCount());
}

void Plain(benchmark::State& state) { runKeystrokes(state, false, false); }
void Highlighted(benchmark::State& state) { runKeystrokes(state, true, false); }
void PlainPainted(benchmark::State& state) { runKeystrokes(state, false, true); }
void HighlightedPainted(benchmark::State& state) { runKeystrokes(state, true, true); }
BENCHMARK(Plain)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(Highlighted)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(PlainPainted)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(HighlightedPainted)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [&](const char* highlighted, const char* plain) {
        const double baseline = reporter.times[plain];
        return baseline > 0 ? reporter.times[highlighted] / baseline : 0.0;
    };
    std::printf("\nratio keystroke highlighted / plain (2,000 lines), handling only: %.2f\n",
                ratio("Highlighted", "Plain"));
    std::printf("ratio keystroke highlighted / plain (2,000 lines), with the repaint: %.2f\n",
                ratio("HighlightedPainted", "PlainPainted"));
    return 0;
}
