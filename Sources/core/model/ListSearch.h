#pragma once

// The first element of a toolkit list, in list order, that `match` accepts;
// null when none does.
template <typename List, typename Match> auto FindFirst(const List& list, Match match)
{
    for (auto node = list.GetFirst(); node; node = node->GetNext())
    {
        if (match(*node->GetData()))
            return node->GetData();
    }
    return decltype(list.GetFirst()->GetData())(nullptr);
}
