#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What the level checker knows of a level before playing it, read from the
// level file, the game constant and the templates: where the heads are and
// how big, where the hazards are, the ink and the star thresholds.
struct LevelFacts {
    struct Head {
        glm::vec2 position{0.0f};
        float radius = 0.5f;
    };
    // A prop a head must not touch (a template tagged "Barrier") or a rock.
    struct Hazard {
        std::string name;    // the prop's PropName or template
        glm::vec2 min{0.0f}; // its shapes' bounds in the world
        glm::vec2 max{0.0f};
    };

    std::string edition;
    int level = 0;              // catalogue number, from 1
    std::string file;           // assets-relative, as the catalogue names it
    std::vector<Head> heads;
    std::vector<glm::vec2> bodies;
    std::vector<Hazard> hazards;
    float inkLength = 0.0f;
    std::vector<float> starConfigs;

    // Reads catalogue level `level` of `edition` from the assets folder `root`.
    // Throws std::runtime_error naming the file at fault.
    static LevelFacts Load(const std::filesystem::path& root, const std::string& edition, int level);
};

// The level files of an edition's catalogue (the game scene's GameController
// m_LevelConfigs), in play order. Throws std::runtime_error when the scene
// has no catalogue.
std::vector<std::string> LevelCatalogue(const std::filesystem::path& root, const std::string& edition);

// Bounds in the plane of a template's collision shapes (its own and its
// children's, at their local positions), before the prop's scale and turn.
// False when it has none.
bool TemplateShapeBounds(const nlohmann::json& templ, glm::vec2& min, glm::vec2& max);
