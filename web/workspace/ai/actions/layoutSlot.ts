// The layout that places the nodes an accepted suggestion adds: the canvas's
// own smart layout, loaded with the first such action (it brings the graph
// library), unless another one is provided; provided as null, the nodes keep
// their grid places.
import { keepWindowState } from '../../../platform/windowState';

export interface LayoutInput {
  nodes: { id: string; type: string; position: { x: number; y: number }; label: string; description: string; group?: string }[];
  edges: { id: string; source: string; target: string }[];
  scenes: never[];
  strategy: 'auto';
}

export type SmartLayout = (input: LayoutInput) => { id: string; position: { x: number; y: number } }[] | null;

let provided: SmartLayout | null | undefined;

export function provideSmartLayout(next: SmartLayout | null): void {
  provided = next;
}

async function canvasLayout(): Promise<SmartLayout> {
  const { buildSmartLayout } = await import('../../canvas/layout/layoutEngine');
  return ({ nodes, edges, scenes, strategy }) =>
    buildSmartLayout(
      nodes.map(({ id, type, position, group }) => ({ id, type, position, data: { group } })),
      edges,
      scenes,
      strategy,
    ).map(({ id, position }) => ({ id, position }));
}

export async function currentSmartLayout(): Promise<SmartLayout | null> {
  return provided === undefined ? canvasLayout() : provided;
}

keepWindowState('smart layout slot', () => {
  provided = undefined;
});
