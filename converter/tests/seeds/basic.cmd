entree=a.doc
sortie=o.txt
lang=e
in=b /s
foo
   
cmd=x.cmd
timeout=0.5
