/*
 * Holds the lookup data that turns the kinds named in a level into templates. The two vectors are
 * filled through the Reflect functions, and GameController::Awake indexes the head and body pairs
 * by name, while the whole struct is handed to the level builder. The EnumTraits specialisations
 * at the end give the enumerators their text names, listed in the order of their values, so an
 * enum and its names have to change together.
 */
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/EnumTraits.h"
#include "engine/core/Template.h"

// The templates table: which head and body each kind of pair uses, and which
// template each kind of prop is.
struct GameConstant {
    enum class HeadBodyName { BoyWithCap = 0, JellyMan = 1, JellyMan2 = 2 };

    // The values run from 0 to 35 without a gap. A new kind goes at the end, with the same
    // spelling added to the names array below and that array's size raised; inserting one in the
    // middle would shift the values after it.
    enum class PropName {
        PlatformBase = 0,
        SliceableBox = 1,
        SliceableSingleHinge = 2,
        SliceableSingleCenterHinge = 3,
        SliceableDoubleHinge = 4,
        StaticPlatform1 = 5,
        PropAntiGravity1 = 6,
        StaticPlatform2_Curved = 7,
        SliceableSingeHinge_Thin = 8,
        StaticPlatform3_Ramp = 9,
        SmallSliceableDoubleHinge = 10,
        BoxSliceableSingleCenterHinge = 11,
        Spring = 12,
        SphereStone = 13,
        SmallSliceableSingleHinge = 14,
        SingleHingeSliceable_Thick = 15,
        ThickSliceableDoubleHinge = 16,
        ThinSingleHingeSliceable = 17,
        BalanceBase = 18,
        SmallBalanceBase = 19,
        RopeHingePoint = 20,
        SingeSliceableThinWithRopeTarget = 21,
        Barrier3Spike = 22,
        NonSliceableCentreHinge = 23,
        NonSliceableDoubleHinge = 24,
        RopeDoubleHingeSliceable = 25,
        HeavySingleSliceable = 26,
        SoftbodyAttachPoint = 27,
        BalloonWithAttatchPoint = 28,
        BalanceWithAttatchPoint = 29,
        Rock = 30,
        GoalCollider = 31,
        // A wobbly jelly dome on springs.
        JellyBlock = 32,
        Girl = 33,
        GoalBoy = 34,
        GirlFriend = 35,
    };

    struct HeadBodyPair {
        HeadBodyName headBodyName = HeadBodyName::BoyWithCap;
        engine::TemplateRef headTemplate;
        engine::TemplateRef bodyTemplate;
        template <class F>
        static void Reflect(F& f) {
            f("headBodyName", &HeadBodyPair::headBodyName);
            f("headTemplate", &HeadBodyPair::headTemplate);
            f("bodyTemplate", &HeadBodyPair::bodyTemplate);
        }
    };

    struct PropToObject {
        // The trailing underscore keeps the field apart from the enum type used to declare it. The
        // reflected key is still "PropName".
        PropName PropName_ = PropName::PlatformBase;
        engine::TemplateRef PropObject;
        template <class F>
        static void Reflect(F& f) {
            f("PropName", &PropToObject::PropName_);
            f("PropObject", &PropToObject::PropObject);
        }
    };

    // A list, so a name can occur twice: GameController::Awake copies it in order into a map, and
    // the later entry wins. A name left out makes HeadFor and BodyFor throw.
    std::vector<HeadBodyPair> HeadBodyPairs;
    std::vector<PropToObject> PropToObjects;

    template <class F>
    static void Reflect(F& f) {
        f("HeadBodyPairs", &GameConstant::HeadBodyPairs);
        f("PropToObjects", &GameConstant::PropToObjects);
    }
};

template <>
struct engine::EnumTraits<GameConstant::HeadBodyName> {
    static constexpr std::array<std::string_view, 3> names{"BoyWithCap", "JellyMan", "JellyMan2"};
};

template <>
struct engine::EnumTraits<GameConstant::PropName> {
    // The size is the last enumerator plus one (GirlFriend is 35). Each name sits at the index of
    // its value: names[12] is "Spring". Too few names would still compile and leave empty ones at
    // the end.
    static constexpr std::array<std::string_view, 36> names{
        "PlatformBase",
        "SliceableBox",
        "SliceableSingleHinge",
        "SliceableSingleCenterHinge",
        "SliceableDoubleHinge",
        "StaticPlatform1",
        "PropAntiGravity1",
        "StaticPlatform2_Curved",
        "SliceableSingeHinge_Thin",
        "StaticPlatform3_Ramp",
        "SmallSliceableDoubleHinge",
        "BoxSliceableSingleCenterHinge",
        "Spring",
        "SphereStone",
        "SmallSliceableSingleHinge",
        "SingleHingeSliceable_Thick",
        "ThickSliceableDoubleHinge",
        "ThinSingleHingeSliceable",
        "BalanceBase",
        "SmallBalanceBase",
        "RopeHingePoint",
        "SingeSliceableThinWithRopeTarget",
        "Barrier3Spike",
        "NonSliceableCentreHinge",
        "NonSliceableDoubleHinge",
        "RopeDoubleHingeSliceable",
        "HeavySingleSliceable",
        "SoftbodyAttachPoint",
        "BalloonWithAttatchPoint",
        "BalanceWithAttatchPoint",
        "Rock",
        "GoalCollider",
        "JellyBlock",
        "Girl",
        "GoalBoy",
        "GirlFriend",
    };
};
