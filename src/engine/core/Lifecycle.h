#pragma once
class Lifecycle {
public:
};
