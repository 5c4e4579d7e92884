#pragma once

namespace platform {
class ObjectPool;
}

// The card modification menu, its list frames and the card forge, by their template names.
void RegisterCardMenuTemplates(platform::ObjectPool& pool);
