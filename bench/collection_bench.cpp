// The keeper's collection end to end on the generated breeding program of
// about 1,000 animals: importing its collection file, and the companion's
// list, show and pair commands on a real SQLite file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "breeding_program.h"
#include "cli.h"
#include "store/collection_file.h"
#include "store/collection_store.h"

namespace clutchcast {
namespace {

const std::string& ProgramFile()
{
    static const std::string text = WriteCollectionFile(MakeBreedingProgram(7));
    return text;
}

std::filesystem::path TemporaryStore(std::string_view name)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("clutchcast-bench-" + std::string(name));
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + "-wal");
    std::filesystem::remove(path.string() + "-shm");
    return path;
}

// A store holding the generated program, made once.
const std::string& ProgramStore()
{
    static const std::string path = [] {
        const std::filesystem::path file = TemporaryStore("program.sqlite");
        TCollectionStore store(file);
        static_cast<void>(store.Import(ReadCollectionFile(ProgramFile())));
        return file.string();
    }();
    return path;
}

void BM_ImportProgramFile(benchmark::State& state)
{
    const std::filesystem::path file = TemporaryStore("import.sqlite");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        std::filesystem::remove(file.string() + "-wal");
        state.ResumeTiming();
        TCollectionStore store(file);
        benchmark::DoNotOptimize(store.Import(ReadCollectionFile(ProgramFile())));
    }
    state.counters["bytes"] = static_cast<double>(ProgramFile().size());
}
BENCHMARK(BM_ImportProgramFile)->Unit(benchmark::kMillisecond);

// One companion command on the program's store, its output thrown away.
void RunCommand(benchmark::State& state, std::vector<std::string_view> args)
{
    args.insert(args.begin(), {"--collection", ProgramStore()});
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (cli::Run(args, out, err, ".") != cli::kExitOk) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}

void BM_ListJson(benchmark::State& state)
{
    RunCommand(state, {"list", "--json"});
}
BENCHMARK(BM_ListJson)->Unit(benchmark::kMillisecond);

// A holdback of the last season, in line with its family: the most records
// bear on it.
const TAnimal& LateAnimal(TSex sex)
{
    static const TCollection program = ReadCollectionFile(ProgramFile());
    for (auto animal = program.Animals.rbegin(); animal != program.Animals.rend(); ++animal) {
        if (animal->Sex == sex && animal->Status == TStatus::Holdback) {
            return *animal;
        }
    }
    return program.Animals.back();
}

void BM_ShowWithWhy(benchmark::State& state)
{
    RunCommand(state, {"show", LateAnimal(TSex::Female).Name, "--json"});
}
BENCHMARK(BM_ShowWithWhy)->Unit(benchmark::kMillisecond);

void BM_PairOddsOfRelatedAnimals(benchmark::State& state)
{
    RunCommand(state, {"pair", LateAnimal(TSex::Female).Name, LateAnimal(TSex::Male).Name, "--json", "--clutch", "15"});
}
BENCHMARK(BM_PairOddsOfRelatedAnimals)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace clutchcast

BENCHMARK_MAIN();
