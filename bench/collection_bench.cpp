// The keeper's collection end to end on the generated breeding program of
// about 1,000 animals: importing its collection file, and the companion's
// list, show and pair commands on a real SQLite file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "breeding_program.h"
#include "cli.h"
#include "engine/family/family_chances.h"
#include "engine/family/family_pair_odds.h"
#include "engine/genetics/genetics_catalogue.h"
#include "engine/odds/odds.h"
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
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("clutchcast-bench-" + std::string(name));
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

// A program of about 20,000 animals: many founders, many seasons, many
// pairings a season.
TBreedingOptions HugeProgram()
{
    TBreedingOptions options;
    options.Seasons = 20;
    options.FirstYear = 2004;
    options.Founders = 200;
    options.MinPairings = 150;
    options.MaxPairings = 200;
    return options;
}

const std::string& HugeProgramStore()
{
    static const std::string path = [] {
        const std::filesystem::path file = TemporaryStore("huge-program.sqlite");
        TCollectionStore store(file);
        static_cast<void>(store.Import(MakeBreedingProgram(7, HugeProgram())));
        return file.string();
    }();
    return path;
}

// Reading every record, as each command and each reload of the window does.
void LoadStore(benchmark::State& state, const std::string& file)
{
    TCollectionStore store(file);
    std::size_t animals = 0;
    for (auto _ : state) {
        const TCollection collection = store.Load();
        animals = collection.Animals.size();
        benchmark::DoNotOptimize(animals);
    }
    state.counters["animals"] = static_cast<double>(animals);
}

void BM_LoadProgramStore(benchmark::State& state)
{
    LoadStore(state, ProgramStore());
}
BENCHMARK(BM_LoadProgramStore)->Unit(benchmark::kMillisecond);

void BM_LoadHugeProgramStore(benchmark::State& state)
{
    LoadStore(state, HugeProgramStore());
}
BENCHMARK(BM_LoadHugeProgramStore)->Unit(benchmark::kMillisecond);

// One edit as the window and the companion make it: the record as read, the
// check that no other program changed it, the rules between records before
// and after the write.
void BM_EditOneAnimalInStore(benchmark::State& state)
{
    TCollectionStore store(ProgramStore());
    TAnimal seen = store.Load().Animals.back();
    int edits = 0;
    for (auto _ : state) {
        TAnimal edited = seen;
        edited.Notes = "edit " + std::to_string(++edits);
        store.EditAnimal(edited, seen);
        seen = edited;
    }
}
BENCHMARK(BM_EditOneAnimalInStore)->Unit(benchmark::kMillisecond);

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
    const auto found = std::find_if(program.Animals.rbegin(), program.Animals.rend(), [sex](const TAnimal& animal) {
        return animal.Sex == sex && animal.Status == TStatus::Holdback;
    });
    return found == program.Animals.rend() ? program.Animals.back() : *found;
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

// The engine's share of the commands, from the collection as the store loads
// it: each iteration starts from a fresh TFamilyChances, as a command does.
const TCollection& LoadedProgram()
{
    static const TCollection collection = TCollectionStore(ProgramStore()).Load();
    return collection;
}

TAnimalId IdOf(const TCollection& collection, const std::string& name)
{
    for (const TAnimal& animal : collection.Animals) {
        if (animal.Name == name) {
            return animal.Id;
        }
    }
    return 0;
}

// From the loaded collection, the family reckoned afresh: what one `pair`
// command does after reading the file.
void BM_PairOddsEngine(benchmark::State& state)
{
    const TCollection& collection = LoadedProgram();
    const TAnimalId female = IdOf(collection, LateAnimal(TSex::Female).Name);
    const TAnimalId male = IdOf(collection, LateAnimal(TSex::Male).Name);
    for (auto _ : state) {
        const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
        const TOddsResult odds = CalcFamilyPairOdds(chances, female, male, 15);
        benchmark::DoNotOptimize(&odds);
    }
}
BENCHMARK(BM_PairOddsEngine)->Unit(benchmark::kMillisecond);

// Once every animal's chances are reckoned (as a list or the collection
// window has them), one more pair is a query on the reckoned families.
void BM_PairOddsAfterChances(benchmark::State& state)
{
    const TCollection& collection = LoadedProgram();
    const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
    benchmark::DoNotOptimize(chances.AllHetChances().size());
    // Every pair of the last season's holdbacks, one pair per iteration.
    std::vector<std::pair<TAnimalId, TAnimalId>> pairs;
    for (const TAnimal& female : collection.Animals) {
        for (const TAnimal& male : collection.Animals) {
            if (female.Sex == TSex::Female && male.Sex == TSex::Male && female.Status == TStatus::Holdback &&
                male.Status == TStatus::Holdback && female.Hatched == male.Hatched && pairs.size() < 64) {
                pairs.emplace_back(female.Id, male.Id);
            }
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [female, male] = pairs.at(next++ % pairs.size());
        const TOddsResult odds = CalcFamilyPairOdds(chances, female, male, 15);
        benchmark::DoNotOptimize(&odds);
    }
}
BENCHMARK(BM_PairOddsAfterChances)->Unit(benchmark::kMillisecond);

// Why for every gene the late holdback does not show, as show asks it.
void BM_WhyAllGenesEngine(benchmark::State& state)
{
    const TCollection& collection = LoadedProgram();
    const TAnimal& late = LateAnimal(TSex::Female);
    const TAnimalId animal = IdOf(collection, late.Name);
    std::size_t moves = 0;
    for (auto _ : state) {
        const TFamilyChances chances(collection, {}, &BuiltInGeneticsCatalogue());
        moves = 0;
        for (int gene = 0; gene < chances.GeneCount(); ++gene) {
            if (!chances.ShowsGene(animal, gene)) {
                moves += chances.Why(animal, gene).Moves.size();
            }
        }
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_WhyAllGenesEngine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace clutchcast

BENCHMARK_MAIN();
