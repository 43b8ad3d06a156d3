#pragma once
class SceneManagerState {
public:
};
