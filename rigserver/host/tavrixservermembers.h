#pragma once

// Definitions of the clsTavrix members that only keep the client's value,
// hand out a catalogue list or pass the call on; for the tavrixserver*.cpp
// files alone.

// A member that keeps its argument in one state field and answers `answer`.
#define TAVRIX_KEEP(Result, Member, Type, field, answer)                                           \
    Result clsTavrix::Member(Type value)                                                           \
    {                                                                                              \
        m_state.field = value;                                                                     \
        return answer;                                                                             \
    }

// A maker's n-th model; with the list, also how many models it holds.
#define TAVRIX_MODEL(Maker, list)                                                                  \
    QString clsTavrix::Get##Maker##Model(qint16 which)                                             \
    {                                                                                              \
        return list(which);                                                                        \
    }
#define TAVRIX_MODEL_LIST(Maker, list)                                                             \
    TAVRIX_MODEL(Maker, list)                                                                      \
    qint16 clsTavrix::Get##Maker##NumberModels()                                                   \
    {                                                                                              \
        return qint16(countModels(list));                                                          \
    }

// A member that another part of the server answers under the same name.
#define TAVRIX_FORWARD(part, Result, Member, Params, ...)                                          \
    Result clsTavrix::Member Params                                                                \
    {                                                                                              \
        return part->Member(__VA_ARGS__);                                                          \
    }
