// Filling the result grid: 16,530 rows of 12 columns written cell by cell through the grid's
// members, as the results window does. Measured three ways:
//   Unmeasured      only the writes (the baseline)
//   MeasuredCached  every text measured on the measuring label first and its column widened
//                   to width + 50 twips when wider, as the grid cell writer does
//   MeasuredNaive   the same with a plain QFontMetricsF measurement of each text
// Prints the ratio of the measured fills to the baseline, and checks that the cached and the
// naive measurement end with the same column widths.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include "RatioReporter.h"
#include "ui/CellText.h"
#include "ui/Grid.h"
#include "ui/MeasureLabel.h"
#include "ui/Twips.h"

namespace {

using tavrix::ui::Grid;
using tavrix::ui::MeasureLabel;

constexpr int kRecords = 16530;
constexpr int kCols = 12;

// Texts like a query's result: numbers, amounts, dates, names and longer remarks.
const std::vector<QString>& cellTexts() {
    static const std::vector<QString> texts = [] {
        std::mt19937 random(1997);
        std::uniform_int_distribution<int> letter('a', 'z');
        std::uniform_int_distribution<int> length(3, 28);
        std::uniform_int_distribution<int> number(0, 999999);
        std::vector<QString> all;
        all.reserve(static_cast<std::size_t>(kRecords) * (kCols - 1));
        for (int r = 0; r < kRecords; ++r) {
            for (int c = 1; c < kCols; ++c) {
                switch (c % 4) {
                    case 0:
                        all.push_back(QString::number(number(random)));
                        break;
                    case 1:
                        all.push_back(QString::number(number(random) / 100.0, 'f', 2));
                        break;
                    case 2:
                        all.push_back(QStringLiteral("%1/%2/19%3 10:%4:00 AM")
                                          .arg(number(random) % 12 + 1)
                                          .arg(number(random) % 28 + 1)
                                          .arg(number(random) % 100)
                                          .arg(number(random) % 50 + 10));
                        break;
                    default: {
                        QString word;
                        for (int i = length(random); i > 0; --i) word += QChar(letter(random));
                        word[0] = word[0].toUpper();
                        all.push_back(word);
                    }
                }
            }
        }
        return all;
    }();
    return texts;
}

QFont gridFont() {
    QFont font("MS Sans Serif");
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

// How a text is measured: nothing, the measuring label, or plain font metrics.
enum class Measure { None, Label, Naive };

struct Filler {
    Grid grid;
    MeasureLabel label;
    QFontMetricsF naive{tavrix::ui::cellFont(gridFont())};

    Filler() {
        grid.setFont(gridFont());
        label.setFont(gridFont());
        grid.setRows(2);
        grid.setCols(kCols);
        for (int c = 0; c < kCols; ++c) grid.setColWidth(c, 50);
    }

    void write(Measure measure, int row, int col, const QString& text) {
        grid.setRow(row);
        grid.setCol(col);
        if (measure != Measure::None) {
            double width = 0;
            if (measure == Measure::Label) {
                label.setCaption(text);
                width = label.Width();
            } else {
                width = tavrix::ui::pixelsToTwipsX(naive.horizontalAdvance(text));
            }
            if (width + 50 > grid.ColWidth(col)) {
                grid.setColWidth(col, static_cast<int>(std::lround(width + 50)));
            }
        }
        grid.setText(text);
    }

    void fill(Measure measure) {
        const auto& texts = cellTexts();
        std::size_t next = 0;
        write(measure, 0, 0, "#");
        for (int c = 1; c < kCols; ++c) write(measure, 0, c, QStringLiteral("Field%1").arg(c));
        for (int r = 1; r <= kRecords; ++r) {
            write(measure, r, 0, QString::number(r));
            for (int c = 1; c < kCols; ++c) write(measure, r, c, texts[next++]);
            grid.setRows(grid.Rows() + 1);
        }
        grid.setRows(grid.Rows() - 1);
    }

    std::vector<int> widths() const {
        std::vector<int> all;
        for (int c = 0; c < kCols; ++c) all.push_back(grid.ColWidth(c));
        return all;
    }
};

void runFill(benchmark::State& state, Measure measure) {
    cellTexts();
    for (auto _ : state) {
        state.PauseTiming();
        auto filler = std::make_unique<Filler>();
        state.ResumeTiming();
        filler->fill(measure);
        benchmark::DoNotOptimize(filler->grid.Rows());
        state.PauseTiming();
        filler.reset();
        state.ResumeTiming();
    }
}

void Unmeasured(benchmark::State& state) { runFill(state, Measure::None); }
void MeasuredCached(benchmark::State& state) { runFill(state, Measure::Label); }
void MeasuredNaive(benchmark::State& state) { runFill(state, Measure::Naive); }
BENCHMARK(Unmeasured)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MeasuredCached)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MeasuredNaive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double baseline = reporter.times["Unmeasured"];
    if (baseline > 0) {
        std::printf("\nratio measured (cached advances) / unmeasured: %.2f\n",
                    reporter.times["MeasuredCached"] / baseline);
        std::printf("ratio measured (plain font metrics) / unmeasured: %.2f\n",
                    reporter.times["MeasuredNaive"] / baseline);
    }
    Filler cached;
    Filler naive;
    cached.fill(Measure::Label);
    naive.fill(Measure::Naive);
    const bool same = cached.widths() == naive.widths();
    std::printf("column widths of both measurements identical: %s\n", same ? "yes" : "NO");
    return same ? 0 : 1;
}
