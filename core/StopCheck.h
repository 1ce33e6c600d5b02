#pragma once

// Asked by long work (a load of a large data file) whether the worker it runs on is being told
// to stop, so that it can give up early instead of keeping the next worker waiting.
class StopCheck {
  public:
    virtual ~StopCheck() = default;
    virtual bool StopRequested() const = 0;
};

// Never asks to stop; the default until a front-end installs its own check.
inline const StopCheck& NeverStop() {
    class Never final : public StopCheck {
      public:
        bool StopRequested() const override { return false; }
    };
    static const Never never;
    return never;
}
