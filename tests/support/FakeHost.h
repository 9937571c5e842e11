/*
 * Answers as an attached host while keeping a trace: void, int, bool and text calls each append
 * the method name, with a space and the argument if there is one, to one list in call order. Tests
 * edit the public tables before a call to choose its answer.
 */
#pragma once
// A host application that records its calls and answers from a table.

#include <map>
#include <string>
#include <vector>

#include "core/Platform.h"

namespace soothe::test {

class FakeHost : public HostBridge {
public:
    bool isAttached = true;
    std::vector<std::string> calls;
    std::map<std::string, int32_t> ints{{"getStatus", 7}, {"getAge", 12}};
    std::map<std::string, bool> bools{{"getAdProj", false}, {"getReward", false}, {"getOrder", true}};
    std::string channel = "vivo";

    bool attached() const override { return isAttached; }
    void callVoid(const std::string& m) override { calls.push_back(m); }
    void callVoid(const std::string& m, int32_t a) override { calls.push_back(m + " " + std::to_string(a)); }
    void callVoid(const std::string& m, const std::string& a) override { calls.push_back(m + " " + a); }
    int32_t callInt(const std::string& m) override {
        calls.push_back(m);
        // operator[] inserts a missing name, so an unlisted method answers 0 here and false in
        // callBool.
        return ints[m];
    }
    bool callBool(const std::string& m) override {
        calls.push_back(m);
        return bools[m];
    }
    std::string callText(const std::string& m) override {
        calls.push_back(m);
        return channel;
    }
};

}  // namespace soothe::test
