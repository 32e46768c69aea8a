// Data assets read field by field: every value type a field can have, and
// errors that name the file and the field's full path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "TempDir.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Serial.h"

using coretest::TempDir;
using ::testing::HasSubstr;

namespace {
// The enumerators count up from 0, and the table of names below relies on that order.
enum class Shape { Circle, Box, Capsule };
}

// A specialization has to be declared in a namespace that encloses the template's own, which an
// unnamed namespace does not; that is why it is closed here and opened again afterwards.
template <>
struct engine::EnumTraits<Shape> {
    // Each name stands at the position of its enumerator, so Box, with value 1, is names[1].
    // Reordering one without the other would give values the wrong names.
    static constexpr std::array<std::string_view, 3> names{"Circle", "Box", "Capsule"};
};

namespace {

struct Item {
    std::string name;
    Shape shape = Shape::Circle;
    int count = 0;
    // The texts are the keys expected in the JSON and also the parts of the path in an error. Each
    // call on f returns something that can be called again, which allows the chain.
    template <class F>
    static void Reflect(F& f) {
        f("name", &Item::name)("shape", &Item::shape)("count", &Item::count);
    }
};

// One field for each kind of value the reader handles. The initial values count too, since a field
// left out of the JSON keeps its own.
struct Catalogue {
    float gravity = 0.0f;
    double scale = 1.0;
    bool loop = false;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    // glm's constructor takes w first, so this is the identity. In the JSON a rotation is written
    // as three angles in degrees instead.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Item> items;
    std::vector<int> stars;
    std::shared_ptr<const Catalogue> next;  // another asset, by name
    template <class F>
    static void Reflect(F& f) {
        f("gravity", &Catalogue::gravity)("scale", &Catalogue::scale)("loop", &Catalogue::loop)(
            "size", &Catalogue::size)("offset", &Catalogue::offset)("tint", &Catalogue::tint)("turn", &Catalogue::turn)(
            "items", &Catalogue::items)("stars", &Catalogue::stars)("next", &Catalogue::next);
    }
};

class CoreSerial : public ::testing::Test {
protected:
    void SetUp() override { engine::Assets::SetRoot(dir.path()); }
    void TearDown() override { engine::Assets::SetRoot(HEADWAY_ASSETS_DIR); }
    TempDir dir;
};

TEST_F(CoreSerial, ReadsEveryFieldType) {
    // Has to exist before the catalogue is loaded, because reading the next field loads this asset
    // too.
    dir.Write("data/tail.json", R"({"gravity": -1})");
    dir.Write("data/cat.json", R"({
      "gravity": -9.5, "scale": 2, "loop": true, "size": [3, 4], "offset": [1, 2, 3],
      "tint": [0.1, 0.2, 0.3, 1], "turn": [0, 0, 90], "stars": [3, 2.0, -1],
      "items": [{"name": "ball", "shape": "Circle", "count": 2}, {"name": "crate", "shape": "Capsule"}],
      "next": "data/tail.json"
    })");
    auto cat = engine::Assets::Load<Catalogue>("data/cat.json");
    EXPECT_FLOAT_EQ(cat->gravity, -9.5f);
    EXPECT_DOUBLE_EQ(cat->scale, 2.0);
    EXPECT_TRUE(cat->loop);
    EXPECT_EQ(cat->size, glm::vec2(3, 4));
    EXPECT_EQ(cat->offset, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(cat->tint.y, 0.2f);
    // q and -q are the same rotation, so the sign of the dot product is dropped. Equal rotations
    // give 1; an unturned one would give cos 45°, about 0.707.
    EXPECT_NEAR(std::abs(glm::dot(cat->turn, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)))), 1.0f, 1e-6f);
    EXPECT_EQ(cat->stars, (std::vector<int>{3, 2, -1}));  // a whole number written as 2.0 is fine
    ASSERT_EQ(cat->items.size(), 2u);
    EXPECT_EQ(cat->items[1].name, "crate");
    EXPECT_EQ(cat->items[1].shape, Shape::Capsule);
    EXPECT_EQ(cat->items[1].count, 0);  // left out: the default
    ASSERT_NE(cat->next, nullptr);
    EXPECT_FLOAT_EQ(cat->next->gravity, -1.0f);
    EXPECT_EQ(engine::EnumName(Shape::Box), "Box");

    // Loaded once for the run, until the cache is cleared.
    EXPECT_EQ(engine::Assets::Load<Catalogue>("data/cat.json"), cat);
    engine::Assets::ClearCache();
    // cat still holds the first object, so the new one cannot land at the same address and the
    // pointers must differ if the file was read again.
    EXPECT_NE(engine::Assets::Load<Catalogue>("data/cat.json"), cat);
}

// The name becomes part of the test's name, so it must be unique and made of plain letters or
// digits. An empty field means that the document as a whole is at fault.
struct BadValue {
    const char* name;
    const char* json;
    const char* field;
    const char* message;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BadValue& c, std::ostream* os) {
    *os << c.name;
}
class CoreSerialError : public CoreSerial, public ::testing::WithParamInterface<BadValue> {};

TEST_P(CoreSerialError, NamesTheFileAndTheFieldPath) {
    dir.Write("data/bad.json", GetParam().json);
    try {
        engine::Assets::Load<Catalogue>("data/bad.json");
        FAIL() << "no error";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file(), "assets/data/bad.json");
        // The path has to match exactly, while only a part of the message is compared, so its
        // wording can grow.
        EXPECT_EQ(e.field(), GetParam().field);
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    // Nothing half-read was kept: fixed, the file loads.
    dir.Write("data/bad.json", R"({"gravity": 1})");
    // Makes the load below go back to the disk, whatever the cache holds for this name.
    engine::Assets::ClearCache();
    EXPECT_FLOAT_EQ(engine::Assets::Load<Catalogue>("data/bad.json")->gravity, 1.0f);
}

// List positions in a path count from 0, so items[1].shape is the second item's shape. 3000000000
// is whole but above the int limit of 2147483647. A missing asset is reported against the field
// that names it, and the missing file appears only in the message.
INSTANTIATE_TEST_SUITE_P(
    Core, CoreSerialError,
    ::testing::Values(BadValue{"NotAnObject", "[1]", "", "expected an object"},
                      BadValue{"UnknownField", R"({"colour": 1})", "colour", "unknown field"},
                      BadValue{"TextForNumber", R"({"gravity": "down"})", "gravity", "expected a number"},
                      BadValue{"NumberForBool", R"({"loop": 1})", "loop", "true or false"},
                      BadValue{"ShortVector", R"({"offset": [1, 2]})", "offset", "[x, y, z]"},
                      BadValue{"TextInVector", R"({"size": [1, "2"]})", "size", "[x, y]"},
                      BadValue{"ShortColour", R"({"tint": [1, 1, 1]})", "tint", "[r, g, b, a]"},
                      BadValue{"NotAList", R"({"items": {}})", "items", "expected a list"},
                      BadValue{"UnknownEnumValue", R"({"items": [{"name": "a"}, {"shape": "Triangle"}]})",
                               "items[1].shape", "unknown value \"Triangle\""},
                      BadValue{"EnumNotText", R"({"items": [{"shape": 1}]})", "items[0].shape", "name of a value"},
                      BadValue{"Fraction", R"({"items": [{"count": 2.5}]})", "items[0].count", "whole number"},
                      BadValue{"OutOfRange", R"({"stars": [1, 3000000000]})", "stars[1]", "out of range"},
                      BadValue{"UnknownFieldInList", R"({"items": [{"nme": "a"}]})", "items[0].nme", "unknown field"},
                      BadValue{"MissingAsset", R"({"next": "data/none.json"})", "next", "assets/data/none.json"},
                      BadValue{"UnsafeAsset", R"({"next": "../x.json"})", "next", ".."},
                      BadValue{"NumberForText", R"({"items": [{"name": 1}]})", "items[0].name", "expected a text"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
