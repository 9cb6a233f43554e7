#!/usr/bin/env bash
# Stored table and column names appear only in the rows floor (books/) and in the schema
# and its upgrade (and the dialect's own types): a quoted text elsewhere in src/ that holds
# one as a word is named here, and so is a table's name anywhere else, comments included
# (but for the tables named by English words, Settings, System and Tel, which prose and
# Qt's own names use as words: those are found in quoted texts only). A text that ends in a colon is a printed label, not a name;
# in a screen a text of lower-case letters alone is a widget's object name ("add", "bank").
# Screens reach the books through their stores, never through the year's raw connection.
# Usage: check-stored-names.sh <src folder> <program printing the stored names>
set -euo pipefail
src=$1
names=$("$2" | sort -u | paste -sd'|')
tables=$("$2" --tables | grep -vxE 'Settings|System|Tel' | sort -u | paste -sd'|')
[ -n "$names" ] && [ -n "$tables" ] || { echo "no stored names given"; exit 1; }
offenders=$(cd "$src" && find . -name '*.cpp' -o -name '*.h' | sed 's#^\./##' | sort |
  grep -vE '^(books/|data/(Schema|SchemaUpgrade|SqlDialect)\.cpp$)' |
  xargs perl -ne '
    BEGIN { $names = shift @ARGV; $tables = shift @ARGV; }
    while (/(?<![A-Za-z0-9_])($tables)(?![A-Za-z0-9_])/g) { print "$ARGV:$.: table $1\n"; }
    next if m{^\s*//};
    print "$ARGV:$.: the raw connection in a screen\n" if $ARGV =~ m{(^|/)ui/} && /\.connection\(\)/;
    while (/"((?:[^"\\]|\\.)*)"/g) {
      my $text = $1;
      next if $text =~ /:\s*$/;
      next if $ARGV =~ m{(^|/)ui/} && $text =~ /^[a-z]+$/;
      while ($text =~ /(?<![A-Za-z0-9_])($names)(?![A-Za-z0-9_])/g) { print "$ARGV:$.: $1 in \"$text\"\n"; }
    }
    close ARGV if eof;' "$names" "$tables" || true)
if [ -n "$offenders" ]; then
  echo "Stored table or column names outside books/ and the schema:"
  echo "$offenders"
  exit 1
fi
echo "stored names stay in books/ and the schema"
