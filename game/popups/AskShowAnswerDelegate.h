#pragma once

// How the save-life dialog reports its one answer. The dialog does not own its delegate: the
// scene that shows it outlives it.
class AskShowAnswerDelegate {
public:
    virtual ~AskShowAnswerDelegate() = default;

    // The gem button; `gemCost` is the price the dialog showed.
    virtual void onSelectedUsingGem(int gemCost) = 0;
    virtual void onSelectedViewFreeVideo() = 0;
    // The countdown ran out without a choice.
    virtual void onTimeOut() = 0;
};
