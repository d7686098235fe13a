#include "game/state/GameStateVariables.h"

#include "game/core/GameRoot.h"

namespace game {

const char* GameStateVariables::KindName(Kind kind) {
    switch (kind) {
        case Kind::Integer: return "integer";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        default: return "unset";
    }
}

GameStateVariables* GameStateVariables::FindInRoot() {
    return GameRoot::get_HasInstance() ? GameRoot::GetFromRoot<GameStateVariables>() : nullptr;
}

GameVariable* GameStateVariables::Find(const std::string& name) const {
    for (const auto& entry : variables_)
        if (entry.first == name) return entry.second.get();
    return nullptr;
}

GameStateVariables::Kind GameStateVariables::GetKind(const std::string& name) const {
    const GameVariable* v = Find(name);
    if (v == nullptr) return Kind::Unset;
    const int kind = v->get_Kind();
    return kind >= 0 && kind <= 2 ? Kind(kind) : Kind::Unset;
}

std::string GameStateVariables::GetString(const std::string& name) const {
    const GameVariable* v = Find(name);
    return v == nullptr ? std::string() : v->get_AsString();
}

int GameStateVariables::GetInt(const std::string& name) const {
    const GameVariable* v = Find(name);
    return v != nullptr && v->get_Kind() == int(Kind::Integer) ? v->get_AsInt() : 0;
}

float GameStateVariables::GetFloat(const std::string& name) const {
    const GameVariable* v = Find(name);
    return v != nullptr && v->get_Kind() == int(Kind::Float) ? v->get_AsFloat() : 0.0f;
}

void GameStateVariables::SetInt(const std::string& name, int value, int id) {
    GameVariable* v = Find(name);
    if (v == nullptr) {
        variables_.emplace_back(name, GameVariable::CreateInt(value, id));
    } else {
        if (v->get_Kind() == int(Kind::Integer) && v->get_AsInt() == value) return;
        v->SetInt(value);
    }
    if (changed) changed(name);
}

void GameStateVariables::SetFloat(const std::string& name, int id, float value) {
    GameVariable* v = Find(name);
    if (v == nullptr) {
        variables_.emplace_back(name, GameVariable::CreateFloat(id, value));
    } else {
        if (v->get_Kind() == int(Kind::Float) && v->get_AsFloat() == value) return;
        v->SetFloat(value);
    }
    if (changed) changed(name);
}

void GameStateVariables::AddInt(const std::string& name, int delta) {
    GameVariable* v = Find(name);
    if (v == nullptr) variables_.emplace_back(name, GameVariable::CreateInt(delta, 0));
    else if (v->get_Kind() == int(Kind::Float)) v->SetFloat(v->get_AsFloat() + float(delta));
    else v->SetInt(v->get_AsInt() + delta);
    if (changed) changed(name);
}

void GameStateVariables::AddFloat(const std::string& name, float delta) {
    GameVariable* v = Find(name);
    if (v == nullptr) variables_.emplace_back(name, GameVariable::CreateFloat(0, delta));
    else if (v->get_Kind() == int(Kind::Integer)) v->SetInt(v->get_AsInt() + int(delta));
    else v->SetFloat(v->get_AsFloat() + delta);
    if (changed) changed(name);
}

void GameStateVariables::SetFromText(const std::string& name, const std::string& text, int id) {
    GameVariable* v = Find(name);
    if (v == nullptr) variables_.emplace_back(name, GameVariable::CreateString(text, id));
    else v->SetFromString(text);
    if (changed) changed(name);
}

void GameStateVariables::CommitValue(const std::string& name) {
    const GameVariable* v = Find(name);
    if (v == nullptr) return;
    auto copy = std::make_shared<GameVariable>(*v);
    for (auto& entry : committed_)
        if (entry.first == name) {
            entry.second = std::move(copy);
            return;
        }
    committed_.emplace_back(name, std::move(copy));
}

std::string GameStateVariables::GetCommittedString(const std::string& name) const {
    for (const auto& entry : committed_)
        if (entry.first == name) return entry.second->get_AsString();
    return {};
}

std::vector<std::string> GameStateVariables::GetNames() const {
    std::vector<std::string> names;
    names.reserve(variables_.size());
    for (const auto& entry : variables_) names.push_back(entry.first);
    return names;
}

std::string GameStateVariables::Describe() const {
    std::string text = std::to_string(variables_.size()) + " game state variables";
    for (const auto& [name, value] : variables_)
        text += "\n" + name + " (" + KindName(GetKind(name)) + ") = " + value->get_AsString();
    return text;
}

}  // namespace game
