// Saving and loading a large profile: 10000 triggers, 10000 aliases, 1000 variables.
#include "profile/ZezConfig.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int TRIGGERS = 10000;
constexpr int ALIASES = 10000;
constexpr int VARS = 1000;

// Creates a fresh temporary directory with profiles/bench inside and points the config at it. It
// then fills the trigger, alias and variable lists. The destructor removes the whole directory.
class CBenchProfile {
public:
    CBenchProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dez-bench-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs the string's own writable buffer.
        // Without a directory the benchmark cannot run, so failure aborts.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_dir = pattern;
        std::filesystem::create_directories(m_dir / "profiles" / "bench");
        m_config.SetProfile(m_dir, "bench");
        for (int i = 0; i < TRIGGERS; ++i) {
            TriggerRec t;
            t.pattern = "^%0 hits you with trigger number " + std::to_string(i);
            t.reaction = "say ouch\nflee " + std::to_string(i);
            t.group = "combat";
            m_config.triggers.push_front(std::move(t));
        }
        for (int i = 0; i < ALIASES; ++i) {
            m_config.aliases.push_front({"alias" + std::to_string(i), "kill %1\nget all corpse"});
        }
        for (int i = 0; i < VARS; ++i) {
            m_config.vars.push_front({i % 2, "var" + std::to_string(i), "some text value", i});
        }
    }
    ~CBenchProfile() { std::filesystem::remove_all(m_dir); }
    CZezConfig& Config() { return m_config; }

private:
    std::filesystem::path m_dir;
    CZezConfig m_config;
};

// Every iteration writes the same full profile to the same directory again.
void BM_SaveProfile(benchmark::State& state) {
    CBenchProfile profile;
    for (auto _ : state) {
        profile.Config().SaveConfig();
    }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
    CBenchProfile profile;
    // The profile is saved once first, so there are files to load. A second config reads them from
    // the same directory and profile name.
    profile.Config().SaveConfig();
    CZezConfig loaded;
    loaded.SetProfile(profile.Config().InstallDir(), profile.Config().ProfileName());
    for (auto _ : state) {
        // Every iteration loads into the same config object.
        loaded.LoadConfig(std::nullopt, true);
        benchmark::DoNotOptimize(loaded.triggers.size());
    }
    // The trigger count after the last load shows whether the saved triggers came back.
    state.counters["triggers"] = static_cast<double>(loaded.triggers.size());
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

} // namespace
