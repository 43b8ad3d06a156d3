#pragma once
class SequenceRunner {
public:
};
