#include "shell/inters.h"

#include "platform/Reflect.h"
#include "platform/Services.h"

ENGINE_REFLECT(inters, t) {
    t.Method("OnInitialized", &inters::OnInitialized);
}

void inters::OnStart() {
    // The service may answer after this object is gone: reach it through a handle, never `this`.
    Engine::Ref<inters> self(this);
    Engine::AdService::Get().Initialize([self] {
        if (self) self->OnInitialized();
    });
}

void inters::OnInitialized() {}
