// The canvas page with its AI brainstorm; the dialog's values and each
// canvas's last batch live as long as the page, across switches of canvas.
import { Canvas, type CanvasProps } from '../CanvasPage';
import { BrainstormMemoryContext, useBrainstorm, useBrainstormMemory } from './useBrainstorm';

export function CanvasWithBrainstorm(props: Omit<CanvasProps, 'useBrainstorm'>) {
  const memory = useBrainstormMemory();
  return (
    <BrainstormMemoryContext.Provider value={memory}>
      <Canvas {...props} useBrainstorm={useBrainstorm} />
    </BrainstormMemoryContext.Provider>
  );
}
