"""The client's profile page reading: HTML to text, then the known fields.

Written from the client's rules so the tests can check that the service's
profile pages give every field in both layouts.
"""


def find_wild(text, pattern, start):
    low, pat = text.lower(), pattern.lower()
    if "*" in pat:
        before, after = pat.split("*", 1)
        i = low.find(before, start)
        if i < 0:
            return None
        j = low.find(after, i + len(before))
        return None if j < 0 else (i, j + len(after))
    i = low.find(pat, start)
    return None if i < 0 else (i, i + len(pat))


def replace_all(text, pattern, replacement):
    out, pos, changed = [], 0, False
    while True:
        match = find_wild(text, pattern, pos)
        if match is None:
            break
        out.append(text[pos:match[0]])
        out.append(replacement)
        pos = match[1]
        changed = True
    out.append(text[pos:])
    return "".join(out), changed


STEP1 = [("<", "\n<"), (">", ">\n")] + [(t, "") for t in ("<b>", "<i>", "<u>", "</b>", "</i>", "</u>")] + [
    ("\t", " "), ("&nbsp;", " "), ("&quot;", '"'), ("&#*;", " ")] + [
    (t, "\n") for t in ("<p>", "<br>", "<hr*>", "</tr>", "\r", "<tr*>")] + [
    ("<font*>", ""), ("</font>", ""), ("<td*>", "<td>")] + [
    (t, "\n") for t in ("<table*>", "</table>", "<hr*>", "<html>", "</html>", "<head>", "</head>",
                        "<title>", "</title>", "<center>", "</center>", "<body*>", "</body>")]
TIDY = [("  ", " "), ("\n ", "\n"), (" \n", "\n"), ("\n\n", "\n"), ("<td>\n</td>", "-\n")]


def _pass(text, rules):
    any_change = False
    for pattern, replacement in rules:
        text, changed = replace_all(text, pattern, replacement)
        any_change = any_change or changed
    return text, any_change


def _tidy_until_stable(text, extra=()):
    while True:
        text, changed = _pass(text, TIDY + list(extra))
        if not changed:
            return text


def _links(text):
    out, pos = [], 0
    low = text.lower()
    while True:
        start = low.find('<a href="', pos)
        end = low.find("</a>", start) if start >= 0 else -1
        if start < 0 or end < 0:
            out.append(text[pos:])
            return "".join(out)
        url_end = text.find('"', start + 9)
        tag_end = text.find(">", start)
        out.append(text[pos:start])
        out.append(text[tag_end + 1:end] + "\n" + text[start + 9:url_end] + "\n")
        pos = end + 4


def html_to_text(page):
    text, _ = _pass(page, STEP1)
    text = _tidy_until_stable(text, [("<td>\n</td>", "-\n"), ("\n-\n-\n", "\n-\n")])
    while True:
        text, changed = _pass(text, [("</td>", "\n"), ("<td>", "\n"), ("<img*>", "\n"),
                                     ("\n\n", "\n")])
        if not changed:
            break
    text = _links(text)
    text, _ = _pass(text, [("&amp;", "&"), ("&gt;", ">"), ("&lt;", "<")])
    return _tidy_until_stable(text)


MARKERS = [
    ("Yahoo! ID", ["\nYahoo! ID:\n"]),
    ("Last Updated", ["\nLast Updated:\n", "\nLetzter Update:\n"]),
    ("Real Name", ["\nRealName:\n", "\nRealer Name:\n"]),
    ("NickName", ["\nNickName:\n"]),
    ("Location", ["\nLocation:\n", "\nOrt:\n"]),
    ("Age", ["\nAge:\n", "\nAlter:\n"]),
    ("Gender", ["\nGender:\n", "\nSex:\n", "\nGeschlecht:\n"]),
    ("Occupation", ["\nOccupation:\n", "\nBeruf:\n"]),
    ("Marital Status", ["\nMarital Status:\n", "\nFamilienstand:\n"]),
    ("Hobbies", ["\nHobbies:\n", "\nHobbys:\n"]),
    ("Latest News", ["\nLatest News:\n", "\nNeuste Nachrichten:\n"]),
    ("Favorite Quote", ["\nFavorite Quote\n", "\nMein Lieblingsspruch\n"]),
    ("Email Address", ["\nMy Email\n", "\nMeine E-Mail\n"]),
    ("Calendar", ["\nView my public calendar\n", "\nMeine Yahoo! Mappe anzeigen\n"]),
    ("Photo", None),
    ("Voice Message", ["\nMy Voice\nPlay Message\n"]),
    ("Home Page", ["\nHome Page:\n", "\nHomepage:\n"]),
    ("Cool Link 1", ["\nCool Link 1:\n", "\nCooler Link 1:\n"]),
    ("Cool Link 2", ["\nCool Link 2:\n", "\nCooler Link 2:\n"]),
    ("Cool Link 3", ["\nCool Link 3:\n", "\nCooler Link 3:\n"]),
]


def _line_after(text, index):
    end = text.find("\n", index)
    return (text[index:] if end < 0 else text[index:end]).lstrip(" ")


def profile_fields(text):
    """label -> value as the client prints them, and the title line or None."""
    fields = {}
    title = None
    at = text.find("'s Yahoo! Profile\n")
    if at >= 0:
        title = text[text.rfind("\n", 0, at) + 1:at + len("'s Yahoo! Profile")]
    occupation_end = None
    low = text.lower()
    for label, markers in MARKERS:
        if markers is None:
            if occupation_end is not None:
                line = _line_after(text, occupation_end)
                if line.startswith("http://"):
                    fields[label] = line
            continue
        for marker in markers:
            i = low.find(marker.lower())
            if i >= 0:
                value_at = i + len(marker)
                fields[label] = _line_after(text, value_at)
                if label == "Occupation":
                    nl = text.find("\n", value_at)
                    occupation_end = nl + 1 if nl >= 0 else len(text)
    return title, fields
