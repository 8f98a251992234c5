// The seed corpora carry text nested past the bound of every reader with one, as otherwise well
// formed JSON: a fuzz run then starts at the depth check instead of hoping to mutate its way there.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/finish/LevelEndColumnStateText.h"
#include "platform/engine/BoundedJson.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DecodeBase64(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const auto at = alphabet.find(c);
        if (at == std::string::npos) continue;
        bits = (bits << 6) | static_cast<unsigned>(at);
        if ((count += 6) >= 8) out += static_cast<char>((bits >> (count -= 8)) & 0xFF);
    }
    return out;
}

// The JSON texts a target's reader parses out of one seed.
using Texts = std::vector<std::string>;
Texts Whole(const std::string& seed) { return {seed}; }
Texts AfterKeyLine(const std::string& seed) {
    const auto newline = seed.find('\n');
    return {newline == std::string::npos ? std::string() : seed.substr(newline + 1)};
}
Texts Base64(const std::string& seed) { return {DecodeBase64(seed)}; }
// The era state, then each platform record it holds (a string of JSON of its own).
Texts StateAndRecords(const std::string& seed) {
    Texts texts{seed};
    const auto doc = nlohmann::json::parse(seed, nullptr, false);
    if (doc.is_object())
        for (const auto& [row, record] : doc.items())
            if (record.is_string()) texts.push_back(record.get<std::string>());
    return texts;
}

struct Corpus {
    const char* target;
    Texts (*texts)(const std::string&);
    int bound;
};

void PrintTo(const Corpus& c, std::ostream* os) { *os << c.target; }

class SeedCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(SeedCorpus, HasAWellFormedSeedPastTheBound) {
    const Corpus& corpus = GetParam();
    const fs::path folder = fs::path(VEXA_FUZZ_CORPUS_DIR) / corpus.target;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<std::string> past;
    for (const auto& entry : fs::directory_iterator(folder)) {
        for (const std::string& text : corpus.texts(ReadAll(entry.path()))) {
            nlohmann::json bounded;
            std::string why;
            if (engine::ParseJsonBounded(text, bounded, &why, corpus.bound)) continue;
            // Refused for its depth alone: the same text parses without the bound.
            if (why == "nested deeper than " + std::to_string(corpus.bound) + " levels" &&
                !nlohmann::json::parse(text, nullptr, false).is_discarded())
                past.push_back(entry.path().filename().string());
        }
    }
    EXPECT_FALSE(past.empty()) << "no seed in " << folder << " nests past " << corpus.bound << " levels";
}

INSTANTIATE_TEST_SUITE_P(Fuzz, SeedCorpus,
                         ::testing::Values(Corpus{"player_prefs", Whole, engine::MaxJsonNesting},
                                           Corpus{"save_merge", Whole, engine::MaxJsonNesting},
                                           Corpus{"content_table", Whole, engine::MaxJsonNesting},
                                           Corpus{"remote_groups", AfterKeyLine, engine::MaxJsonNesting},
                                           Corpus{"cloud_blob", Base64, engine::MaxJsonNesting},
                                           Corpus{
                                               "level_end_state", StateAndRecords,
                                               Vexa::Game::Components::LevelEnd::LevelEndColumnStateText::MaxNesting},
                                           Corpus{"remote_config_file", Whole, engine::MaxJsonNesting},
                                           Corpus{"cloud_variables", Whole, engine::MaxJsonNesting}),
                         [](const auto& p) { return std::string(p.param.target); });

}  // namespace
