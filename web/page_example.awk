# Rewrites an example script for the playground: the command-line
# instructions at the end of its opening remark (from its first empty
# line on) give way to what to do in the page; the rest is unchanged.
#   usage: awk -f page_example.awk EXAMPLE.kvn
BEGIN { state = "remark" }
state == "remark" && /^$/ { state = "instructions"; next }
state == "remark" && /}/ { state = "body" }
state == "instructions" {
  if (/}/) {
    print ""
    print "  In the playground the objects are compiled already: press Run. }"
    state = "body"
  }
  next
}
{ print }
