# Reads Google Benchmark's CSV output of cases named "<what> | <who>" (an
# argument may follow as "/n") and prints, for each <what>, our time and each
# peer's with the ratio ours / peer, sorted by <what> (the cases may run in
# any order). Only the median of the repetitions is read when there are
# repetitions.
# Times below 10 ns (a step of a chain, a short token) with two decimals.
function ns(t) {
  return sprintf(t < 10 ? "%.2f" : "%.1f", t)
}
function trim_suffix(name) {
  if (name ~ /_(mean|stddev|cv)$/) return ""
  sub(/_median$/, "", name)
  return name
}
BEGIN { count = 0 }
/^name,/ { next }
{
  line = $0
  if (substr(line, 1, 1) == "\"") {
    end = index(substr(line, 2), "\"")
    name = substr(line, 2, end - 1)
    rest = substr(line, end + 3)
  } else {
    end = index(line, ",")
    name = substr(line, 1, end - 1)
    rest = substr(line, end + 1)
  }
  name = trim_suffix(name)
  if (name == "") next
  split(rest, fields, ",")
  # iterations, real_time, cpu_time, time_unit
  time = fields[3]
  unit = fields[4]
  if (unit == "us") time *= 1000
  else if (unit == "ms") time *= 1000000
  who = "ours"
  what = name
  bar = index(name, " | ")
  if (bar > 0) {
    what = substr(name, 1, bar - 1)
    who = substr(name, bar + 3)
    slash = index(who, "/")
    if (slash > 0) {
      what = what " " substr(who, slash)
      who = substr(who, 1, slash - 1)
    }
  }
  if (!(what in seen)) {
    seen[what] = 1
    order[++count] = what
  }
  if (who == "ours") ours[what] = time
  else {
    peers[what] = peers[what] SUBSEP who
    peertime[what, who] = time
  }
}
END {
  for (i = 1; i <= count; ++i) {
    what = order[i]
    line = sprintf("%-58s ours %9s ns", what, ns(ours[what]))
    n = split(substr(peers[what], 2), names, SUBSEP)
    # Peers in the order of their names, whatever order they ran in.
    for (j = 2; j <= n; ++j) {
      for (k = j; k > 1 && names[k - 1] > names[k]; --k) {
        swap = names[k]; names[k] = names[k - 1]; names[k - 1] = swap
      }
    }
    for (j = 1; j <= n; ++j) {
      t = peertime[what, names[j]]
      ratio = (t > 0 && (what in ours)) ? sprintf("%.2fx", ours[what] / t) : "-"
      line = line sprintf("   %s %s ns: %s", names[j], ns(t), ratio)
    }
    print line
  }
}
