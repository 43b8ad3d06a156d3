#pragma once
class InvokeScheduler {
public:
};
