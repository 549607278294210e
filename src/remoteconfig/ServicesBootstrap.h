// Asks the cloud services once whether they can work on this device, keeps the outcome and
// tells its subscribers (the remote configuration) on a later frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"

enum class ServicesStatus : int32_t { INIT = 0, AVAILABLE = 1, READY = 2, FAILED = 3 };

class ServicesBootstrap : public Component {
public:
    using InitializedHandler = std::function<void(bool success)>;
    using Token = Event<bool>::Token;

    static inline ServicesBootstrap* instance = nullptr;

    Token AddOnInitialized(InitializedHandler handler) { return onInitialized.Add(std::move(handler)); }
    void RemoveOnInitialized(Token token) { onInitialized.Remove(token); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // For the tests and the dump; nothing in the game reads it.
    static ServicesStatus status() { return servicesStatus; }

private:
    Event<bool> onInitialized;
    static inline ServicesStatus servicesStatus = ServicesStatus::INIT;
    bool duplicate_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the check may answer after we are gone
};
