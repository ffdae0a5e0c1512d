// Times one computer move per corpus position at each difficulty, for the game's search and for the
// reference search of the tests, in the same run; then prints the median and 99th percentile per move and
// how many times faster the game's search is.
//
//   bench_search [--corpus=N] [--repeats=N] [Google Benchmark flags]
#include "game/core/MinMaxAlgorithm.h"
#include "game/core/Randomizer.h"
#include "tests/core/reference/PositionCorpus.h"
#include "tests/core/reference/ReferenceMinMaxAlgorithm.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using game::Board;
using game::MinMaxAlgorithm;
using game::Randomizer;
using game::Enums::AIDifficulty;
using game::reference::PositionCorpus;
using game::reference::ReferenceBoard;
using game::reference::ReferenceMinMaxAlgorithm;

// It seeds both the position corpus and the random generator of each timed run, so the two
// searches meet the same positions and start from the same generator seed.
constexpr std::uint64_t BENCH_SEED = 0xBE7C'4000'0002ull;

// The two lists run in parallel: index i holds one position in the form each search takes. BM_Move
// picks by index from either list, so an entry added to one must be added to the other.
struct Corpus {
    std::vector<Board> boards;
    std::vector<ReferenceBoard> referenceBoards;
};

// BuildCorpus must have filled this before a benchmark runs, because BM_Move takes its index
// modulo the number of boards.
Corpus& GetCorpus() {
    static Corpus corpus;
    return corpus;
}

// Positions that are already decided take no search at all; they would only flatter both medians.
void BuildCorpus(std::size_t size) {
    Corpus& corpus = GetCorpus();
    // The index i moves on past rejected positions while the size counts accepted ones. If index 1
    // were rejected, a corpus of two would hold the positions of indices 0 and 2.
    for (std::size_t i = 0; corpus.boards.size() < size; ++i) {
        Board board = PositionCorpus::Make(i, BENCH_SEED);
        if (board.IsWinningMove(game::Enums::TurnType::PlayerTurn) ||
            board.IsWinningMove(game::Enums::TurnType::OpponentTurn) || board.GetValidMoves().empty()) {
            continue;
        }
        corpus.referenceBoards.push_back(PositionCorpus::ToReference(board));
        corpus.boards.push_back(board);
    }
}

// The median and 99th percentile also become benchmark counters; the mean is kept for the last
// column of the printed summary.
struct Figures {
    double medianMicroseconds = 0;
    double p99Microseconds = 0;
    double meanMicroseconds = 0;
};

// Results outlive the benchmark runs here, keyed like "search/Easy" and "reference/Easy". BM_Move
// writes them and PrintSummary reads them; a repeated run of the same benchmark replaces its
// earlier entry.
std::map<std::string, Figures>& GetFigures() {
    static std::map<std::string, Figures> figures;
    return figures;
}

// Takes the samples by value because sorting must not disturb the caller's order. It needs at
// least one sample: the index clamp subtracts one from the size and the mean divides by it.
Figures Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    Figures figures;
    const auto at = [&](double q) {
        // The index is cut down to a whole number and no interpolation is done. For 1000 samples
        // the median is the element at 500, the upper of the two middle ones, and the 99th
        // percentile the element at 990.
        return samples[std::min(samples.size() - 1,
                                static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
    };
    figures.medianMicroseconds = at(0.5);
    figures.p99Microseconds = at(0.99);
    double sum = 0;
    for (const double s : samples) {
        sum += s;
    }
    figures.meanMicroseconds = sum / static_cast<double>(samples.size());
    return figures;
}

// One body serves both searches so that they are timed in the same way, with the branch chosen at
// compile time. The clock is read by hand around the search call, which keeps the choice of
// position and the storing of samples out of the figures.
template <bool REFERENCE> void BM_Move(benchmark::State& state) {
    const auto difficulty = static_cast<AIDifficulty>(state.range(0));
    const Corpus& corpus = GetCorpus();
    std::vector<double> samples;
    std::size_t i = 0;
    // Seeded once, as in the game: reseeding before every move would charge each one with refilling the
    // generator's state.
    Randomizer::SetSeed(BENCH_SEED);
    for (auto _ : state) {
        // The index wraps round: with 1000 positions, iteration 1000 returns to position 0, so
        // five repeats time each position five times.
        const std::size_t position = i++ % corpus.boards.size();
        const auto start = std::chrono::steady_clock::now();
        if constexpr (REFERENCE) {
            // The chosen move is not used, so without this the compiler could drop the search
            // being measured.
            benchmark::DoNotOptimize(
                ReferenceMinMaxAlgorithm::FindBestMove(corpus.referenceBoards[position], difficulty));
        } else {
            benchmark::DoNotOptimize(MinMaxAlgorithm::FindBestMove(corpus.boards[position], difficulty));
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Registration with UseManualTime makes this call necessary in each iteration. It takes
        // seconds, while the samples are kept in microseconds: 0.0005 s is stored as 500.
        state.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1e6);
    }
    const Figures figures = Summarise(samples);
    state.counters["median_us"] = figures.medianMicroseconds;
    state.counters["p99_us"] = figures.p99Microseconds;
    GetFigures()[std::string(REFERENCE ? "reference/" : "search/") +
                 std::string(game::Enums::GetEnumName(difficulty))] = figures;
}

// Iteration counts are fixed so that whole passes over the corpus are made. With the defaults the
// game's search runs 5000 times per difficulty and the reference 1000 times, one pass.
void Register(std::size_t corpusSize, std::size_t repeats) {
    for (const AIDifficulty difficulty : {AIDifficulty::Easy, AIDifficulty::Medium, AIDifficulty::Hard}) {
        const std::string name(game::Enums::GetEnumName(difficulty));
        benchmark::RegisterBenchmark(("search/" + name).c_str(), BM_Move<false>)
            ->Arg(static_cast<int>(difficulty))
            ->Iterations(static_cast<benchmark::IterationCount>(corpusSize * repeats))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("reference/" + name).c_str(), BM_Move<true>)
            ->Arg(static_cast<int>(difficulty))
            ->Iterations(static_cast<benchmark::IterationCount>(corpusSize))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

// The names here must match what GetEnumName gives, since they rebuild the keys under which
// BM_Move stored its figures. A difficulty with either half absent, as after a benchmark filter,
// gets no row.
void PrintSummary(std::size_t corpusSize) {
    std::printf("\nOne computer move, %zu positions (microseconds per move)\n", corpusSize);
    std::printf("%-8s %12s %12s %14s %14s %10s %10s\n", "", "median", "p99", "ref median", "ref p99",
                "x median", "x mean");
    for (const char* name : {"Easy", "Medium", "Hard"}) {
        const auto& figures = GetFigures();
        const auto search = figures.find(std::string("search/") + name);
        const auto reference = figures.find(std::string("reference/") + name);
        if (search == figures.end() || reference == figures.end()) {
            continue;
        }
        const Figures& s = search->second;
        const Figures& r = reference->second;
        // The ratios divide the reference's time by the game's, so 200 against 10 microseconds
        // prints as 20.0 and a value below 1 means that the reference was faster.
        std::printf("%-8s %12.2f %12.2f %14.2f %14.2f %10.1f %10.1f\n", name, s.medianMicroseconds,
                    s.p99Microseconds, r.medianMicroseconds, r.p99Microseconds,
                    r.medianMicroseconds / s.medianMicroseconds, r.meanMicroseconds / s.meanMicroseconds);
    }
}

// Takes "--name=value" out of argv, so that Google Benchmark sees only its own flags.
std::size_t TakeOption(int& argc, char** argv, const char* name, std::size_t fallback) {
    // The equals sign belongs to the prefix, so a bare "--corpus" does not match and stays in
    // argv.
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            const std::size_t value = std::stoul(argv[i] + prefix.size());
            // Closes the gap by moving the later arguments down one place; argc is a reference, so
            // the caller sees the shorter list. Only the first match is taken, and a second copy
            // of the option stays behind.
            for (int j = i; j + 1 < argc; ++j) {
                argv[j] = argv[j + 1];
            }
            --argc;
            return value;
        }
    }
    return fallback;
}

} // namespace

// The program's own options must come out of argv before Google Benchmark reads it, or they would
// be reported as unrecognized. The corpus must be built before the benchmarks run, and the summary
// can be printed only after them.
int main(int argc, char** argv) {
    const std::size_t corpusSize = TakeOption(argc, argv, "corpus", 1000);
    const std::size_t repeats = TakeOption(argc, argv, "repeats", 5);
    if (corpusSize == 0 || repeats == 0) {
        std::fprintf(stderr, "bench_search: --corpus and --repeats must be positive\n");
        return 2;
    }
    BuildCorpus(corpusSize);
    Register(corpusSize, repeats);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary(corpusSize);
    return 0;
}
