#pragma once
// Every text the game shows, in both of its languages, in one table: Chinese on a device
// set to Chinese, English on every other (dralIsChinese). Texts with "%d" are formats of
// the numbers their callers give. Log lines stay where they are written: they are for
// developers and in English.
#include <string>

enum class DralTextId {
    // The game page, its feedback and the pass panel.
    GameTitle,
    LevelNumber,
    FigureNotWhole,
    PassNotSaved,
    OneWayTip,
    TwiceTip,
    UndoOneStep,
    UndoSteps,
    DeadEnd,
    CannotFinish,
    PassTitle,
    CategoryComplete,
    // The level page.
    LevelsTitle,
    PassEarlierFirst,
    // The editor: its pages, the dot views' delete button and the sequence box.
    DotHasLines,
    LevelNotFound,
    FigureUnreadable,
    CheckUnreadable,
    DragWholeFigure,
    NotSaved,
    NoNextLevel,
    OneWayLine,
    DirectionTurned,
    TwoWayLine,
    TwiceLine,
    OnceLine,
    LineExists,
    LineAdded,
    SeqPlaceholder,
    // The editor's check line (DralLevelCheck): what keeps a figure from shipping. Formats take the
    // numbers the check names, in order.
    PartsNotJoined,
    DotOnNoLine,
    NoLinesYet,
    DotsOverlap,
    DotsTooClose,
    LineOverDot,
    LineNearDot,
    DotNearEdge,
    DotOffArea,
    LineMissingDot,
    LineToItself,
    DotsJoinedTwice,
    OddDots,
    OneWayNoStroke,
    FigureOffMiddle,
    EdgeDotNearEdge,
    TooManyDots,
    TooManyLines,
    FingerCannotFollow,
    Traceable,
    Count,
};

// The text in the interface's language.
const char* dralText(DralTextId id);
// The text in Chinese or in English.
const char* dralText(DralTextId id, bool chinese);
// A text with "%d"s filled in by a and b, in order.
std::string dralTextFormat(DralTextId id, bool chinese, int a, int b = 0);

// A category's name as the player or designer reads it: the three the menu offers in
// the interface's language, any other as the database names it.
std::string dralCategoryName(int catid, const std::string& stored);
